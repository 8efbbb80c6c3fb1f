#include "kernel/kernel_state.h"

#include <memory>

#include "core/context.h"

namespace win16 {

KernelState::KernelState(const ModuleDefinition& module)
    : modules(Ctx().handles, HandleKind::Instance),
      resources(Ctx().handles, HandleKind::Resource),
      memory(Ctx().handles) {
  // The definition is copied so that the instance's resources outlive whatever the caller
  // handed in; the raw bytes it points at are the program's own read-only data.
  moduleInstance = modules.Add(std::make_unique<LoadedModule>(LoadedModule{module}));
}

const ModuleDefinition* ModuleOf(HINSTANCE instance) {
  if (!PlatformRunning() || !Ctx().kernel) return nullptr;
  const LoadedModule* loaded = Ctx().kernel->modules.Find(instance);
  return loaded ? &loaded->definition : nullptr;
}

}  // namespace win16
