// The module's resources: the string table, dialog templates and raw resources (icons and
// custom types such as "DIB").
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "core/context.h"
#include "kernel/kernel_state.h"
#include "kernel/memory_blocks.h"
#include "kernel/resource_lookup.h"
#include "kernel/resource_names.h"
#include "kernel/text_buffers.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// The linker marks where the resource compiler's section of embedded files starts and ends;
// a program without one has neither mark.
extern "C" const BYTE __start_win16_resources[] __attribute__((weak));
extern "C" const BYTE __stop_win16_resources[] __attribute__((weak));

// The embedded files are pages of the program's file that nothing ever writes. When a
// resource from them is freed for the first time, their pages are given back, so pictures read
// once at start do not stay resident; what is read again comes in afresh from the file and
// then stays, as a resource used over and over should. Bytes that lie anywhere else (a test's
// own resources) are left alone.
void GiveBackEmbeddedFilePages(ResourceEntry& entry) {
  if (entry.pagesGivenBack || !InEmbeddedFiles(entry.raw->bytes)) return;
  entry.pagesGivenBack = true;
  GiveBackEmbeddedPages(entry.raw->bytes);
}

KernelState& Kernel() {
  return *Ctx().kernel;
}

const RawResource* FindRaw(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  const ModuleDefinition* module = ModuleOf(instance);
  if (!module) return nullptr;
  const auto& raw = module->resources.raw;
  auto found = std::find_if(raw.begin(), raw.end(), [&](const RawResource& resource) {
    return ResourceKeyMatches(resource.type, type) && ResourceKeyMatches(resource.name, name);
  });
  return found == raw.end() ? nullptr : &*found;
}

HRSRC HandleFor(const RawResource* raw) {
  KernelState& kernel = Kernel();
  auto known = kernel.resourceHandles.find(raw);
  if (known != kernel.resourceHandles.end()) return known->second;
  HRSRC handle = kernel.resources.Add(std::make_unique<ResourceEntry>(ResourceEntry{raw}));
  if (handle != 0) kernel.resourceHandles.emplace(raw, handle);
  return handle;
}

// The resource entry for `resource` when it belongs to `instance`'s module.
ResourceEntry* EntryOf(HINSTANCE instance, HRSRC resource) {
  ResourceEntry* entry = Kernel().resources.Find(resource);
  const ModuleDefinition* module = ModuleOf(instance);
  if (!entry || !module) return nullptr;
  const auto& raw = module->resources.raw;
  bool owned = !raw.empty() && entry->raw >= raw.data() && entry->raw < raw.data() + raw.size();
  return owned ? entry : nullptr;
}

ResourceEntry* EntryLoadedAs(HGLOBAL memory) {
  for (const auto& [handle, entry] : Kernel().resources) {
    if (memory != 0 && entry->loaded == memory) return entry.get();
  }
  return nullptr;
}

}  // namespace

bool InEmbeddedFiles(std::span<const BYTE> bytes) {
  return __start_win16_resources != nullptr && bytes.data() >= __start_win16_resources &&
         bytes.data() + bytes.size() <= __stop_win16_resources;
}

void GiveBackEmbeddedPages(std::span<const BYTE> bytes) {
  if (!InEmbeddedFiles(bytes)) return;
  // The whole section goes but for its last page, which the read-only data after it shares:
  // the system maps the pages around each one read, so reading one file brings in pages of its
  // neighbours too.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(__start_win16_resources) & ~(page - 1);
  const auto last = reinterpret_cast<std::uintptr_t>(__stop_win16_resources) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
  const ModuleDefinition* module = ModuleOf(instance);
  if (!module || Ctx().faults.Hit(Fault::DialogTemplate)) return nullptr;
  const auto& dialogs = module->resources.dialogs;
  auto found = std::find_if(dialogs.begin(), dialogs.end(), [&](const DialogTemplate& dialog) {
    return ResourceKeyMatches(ResourceKey{dialog.id, {}}, name);
  });
  return found == dialogs.end() ? nullptr : &*found;
}

std::span<const BYTE> FindRawResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  const RawResource* raw = FindRaw(instance, name, type);
  return raw ? raw->bytes : std::span<const BYTE>{};
}

}  // namespace win16

using namespace win16;

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  const ModuleDefinition* module = ModuleOf(instance);
  if (!module) return CopyTextCut({}, buffer, size);
  const auto& strings = module->resources.strings;
  auto found = std::find_if(strings.begin(), strings.end(),
                            [id](const StringEntry& entry) { return entry.id == id; });
  // An absent string still leaves an empty text behind, so a caller that ignores the result
  // never reads what was in its buffer before.
  return CopyTextCut(found == strings.end() ? std::string_view{} : found->text, buffer, size);
}

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  const RawResource* raw = FindRaw(instance, name, type);
  return raw ? HandleFor(raw) : 0;
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
  ResourceEntry* entry = EntryOf(instance, resource);
  if (!entry || Ctx().faults.Hit(Fault::LoadResource)) return 0;
  // Loading a resource again hands out the same block, counting the loads, as the original
  // platform did. The block shows the bytes where they lie: its extent bounds every read.
  if (entry->loaded == 0) {
    entry->loaded = Kernel().memory.AddResourceView(entry->raw->bytes);
    if (entry->loaded == 0) return 0;
  }
  ++entry->loadCount;
  return entry->loaded;
}

void* LockResource(HGLOBAL resource) {
  if (Ctx().faults.Hit(Fault::LockResource)) return nullptr;
  return GlobalLock(resource);
}

// Zero when the resource was freed, as on the original platform.
BOOL FreeResource(HGLOBAL resource) {
  ResourceEntry* entry = EntryLoadedAs(resource);
  if (!entry) return TRUE;
  if (--entry->loadCount == 0) {
    Kernel().memory.Free(entry->loaded);
    entry->loaded = 0;
    GiveBackEmbeddedFilePages(*entry);
  }
  return FALSE;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
  const ResourceEntry* entry = EntryOf(instance, resource);
  return entry ? static_cast<DWORD>(entry->raw->bytes.size()) : 0;
}
