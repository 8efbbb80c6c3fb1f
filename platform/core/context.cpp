#include "core/context.h"

#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "user/user_start.h"
#include "user/user_state.h"

namespace win16 {
namespace {
std::unique_ptr<Platform> running;
}

Platform::Platform() = default;

// Subsystems go in the reverse order of their making: USER's windows hold GDI objects, and
// both hold kernel handles.
Platform::~Platform() {
  user.reset();
  gdi.reset();
  kernel.reset();
  host.reset();
}

Platform& Ctx() {
  return *running;
}
bool PlatformRunning() {
  return running != nullptr;
}

HINSTANCE StartPlatform(std::unique_ptr<Host> host, const ModuleDefinition& module,
                        PlatformOptions options) {
  StopPlatform();
  running = std::make_unique<Platform>();
  running->options = std::move(options);
  running->host = std::move(host);
  running->kernel = std::make_unique<KernelState>(module);
  running->gdi = std::make_unique<GdiState>();
  StartUser();
  return running->kernel->moduleInstance;
}

// Deleted while it is still the running platform: the subsystems' teardown may call into it
// (USER gives back through GDI the icons it loaded).
void StopPlatform() {
  delete running.get();
  running.release();
}

}  // namespace win16
