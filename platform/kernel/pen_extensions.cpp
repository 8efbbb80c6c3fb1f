/*
 * Adds a pen module to the kernel's module table and keeps its handle and entry in the kernel
 * state, where GetProcAddress finds them.
 */
#include "kernel/pen_extensions.h"

#include <memory>

#include "core/context.h"
#include "kernel/kernel_state.h"
#include "kernel/latin1.h"

namespace win16 {

void InstallPenExtensions(REGISTERPENAPP entry) {
  KernelState& kernel = *Ctx().kernel;
  // A repeated install keeps the handle and replaces only the entry.
  if (kernel.penModule == 0) {
    ModuleDefinition pen{"PENWIN", "Pen extensions", 0x030A, {}, {}};
    kernel.penModule = kernel.modules.Add(std::make_unique<LoadedModule>(LoadedModule{pen}));
  }
  kernel.penEntry = entry;
}

}  // namespace win16

// Only the pen module exports anything that can be looked up at run time.
FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  using namespace win16;
  const KernelState& kernel = *Ctx().kernel;
  // `penModule` is 0 until an install, so a 0 handle must be refused separately.
  if (module == 0 || module != kernel.penModule || name == nullptr || IS_INTRESOURCE(name)) {
    return nullptr;
  }
  if (!EqualIgnoringCase(name, "RegisterPenApp")) return nullptr;
  return reinterpret_cast<FARPROC>(kernel.penEntry);
}
