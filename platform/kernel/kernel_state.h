// The kernel's state: the loaded modules with their resources, global memory, and the
// procedure instances handed out.
#pragma once

#include <unordered_map>

#include "core/handles.h"
#include "kernel/global_memory.h"
#include "win16/kernel.h"
#include "win16/module.h"

namespace win16 {

// A module the kernel knows: the program's own, or the pen extensions when installed.
struct LoadedModule {
  ModuleDefinition definition;
};

// A resource as FindResource hands it out. The handle stays the same for the life of the
// module, as on the original platform, so finding a resource again costs no new handle.
struct ResourceEntry {
  const RawResource* raw;
  HGLOBAL loaded = 0;  // the block LoadResource made, while loaded
  int loadCount = 0;   // LoadResource calls not yet matched by FreeResource
  bool pagesGivenBack = false;
};

struct KernelState {
  explicit KernelState(const ModuleDefinition& module);

  HandleTable<LoadedModule> modules;
  HINSTANCE moduleInstance = 0;
  HMODULE penModule = 0;
  REGISTERPENAPP penEntry = nullptr;

  HandleTable<ResourceEntry> resources;
  std::unordered_map<const RawResource*, HRSRC> resourceHandles;
  GlobalMemory memory;
  // Live procedure instances by procedure: MakeProcInstance calls not yet freed.
  std::unordered_map<FARPROC, int> procInstances;
};

// The module loaded under `instance`, or null when the handle is no module's.
const ModuleDefinition* ModuleOf(HINSTANCE instance);

}  // namespace win16
