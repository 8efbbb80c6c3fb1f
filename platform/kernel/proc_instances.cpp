// Procedure instances. Native code needs no thunk to find its data, so an instance is the
// procedure itself; the kernel only counts them, so that a leak shows.
#include "kernel/proc_instances.h"

#include "core/context.h"
#include "kernel/kernel_state.h"
#include "win16/kernel.h"

namespace win16 {

std::size_t LiveProcInstanceCount() {
  std::size_t count = 0;
  for (const auto& [procedure, live] : Ctx().kernel->procInstances) count += live;
  return count;
}

}  // namespace win16

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE /*instance*/) {
  using namespace win16;
  if (procedure == nullptr || Ctx().faults.Hit(Fault::ProcInstance)) return nullptr;
  ++Ctx().kernel->procInstances[procedure];
  return procedure;
}

void FreeProcInstance(FARPROC procedure) {
  auto& live = win16::Ctx().kernel->procInstances;
  auto found = live.find(procedure);
  if (found == live.end()) return;
  if (--found->second == 0) live.erase(found);
}
