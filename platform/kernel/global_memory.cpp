/*
 * Hands out global memory blocks by handle and records where they start and end, so that a bare
 * pointer can be turned into the number of bytes left after it. New allocations and resource views
 * both pass through Add, which enters them in the handle table and the address map; Free takes
 * them out of both. The Global functions at the end work on the current context's kernel and add
 * the lock counting.
 */
#include "kernel/global_memory.h"

#include <algorithm>
#include <new>

#include "core/context.h"
#include "kernel/kernel_state.h"
#include "kernel/memory_blocks.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

std::uintptr_t AddressOf(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

GlobalMemory& Memory() {
  return Ctx().kernel->memory;
}

}  // namespace

HGLOBAL GlobalMemory::Allocate(DWORD size, Movement movement) {
  if (size == 0 || size > kLargestBlock) return 0;
  auto block = std::make_unique<GlobalBlock>();
  // Blocks are always zero-filled, so a program that reads memory it never wrote sees the same
  // bytes on every run.
  block->owned.reset(new (std::nothrow) BYTE[size]());
  // The nothrow form gives null when memory runs out, which becomes a 0 handle here.
  if (!block->owned) return 0;
  block->bytes = block->owned.get();
  block->size = size;
  block->movement = movement;
  block->origin = BlockOrigin::Allocated;
  return Add(std::move(block));
}

HGLOBAL GlobalMemory::AddResourceView(std::span<const BYTE> bytes) {
  if (bytes.empty() || bytes.size() > kLargestBlock) return 0;
  auto block = std::make_unique<GlobalBlock>();
  // The module only reads its resources; the bytes stay in the program's read-only image.
  block->bytes = const_cast<BYTE*>(bytes.data());
  block->size = static_cast<DWORD>(bytes.size());
  block->movement = Movement::Moveable;
  block->origin = BlockOrigin::Resource;
  return Add(std::move(block));
}

HGLOBAL GlobalMemory::Add(std::unique_ptr<GlobalBlock> block) {
  // The addresses are taken before the move below, which leaves `block` null.
  std::uintptr_t start = AddressOf(block->bytes);
  std::uintptr_t end = start + block->size;
  HGLOBAL handle = blocks_.Add(std::move(block));
  if (handle != 0) extents_.emplace(start, end);
  return handle;
}

void GlobalMemory::Free(HGLOBAL handle) {
  std::unique_ptr<GlobalBlock> block = blocks_.Remove(handle);
  if (block) extents_.erase(AddressOf(block->bytes));
}

std::size_t GlobalMemory::BytesAvailableAt(const void* address) const {
  std::uintptr_t at = AddressOf(address);
  // The candidate is the last extent starting at or before the address. For 16 bytes at 0x1000,
  // 0x100C gives 4 and 0x1010 gives 0, since the end is exclusive.
  auto after = extents_.upper_bound(at);
  if (after == extents_.begin()) return 0;
  const auto& [start, end] = *std::prev(after);
  return at < end ? end - at : 0;
}

std::size_t BytesAvailableAt(const void* address) {
  return PlatformRunning() && Ctx().kernel ? Memory().BytesAvailableAt(address) : 0;
}

}  // namespace win16

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  using namespace win16;
  if (Ctx().faults.Hit(Fault::GlobalAlloc)) return 0;
  Movement movement = (flags & GMEM_MOVEABLE) ? Movement::Moveable : Movement::Fixed;
  return Memory().Allocate(bytes, movement);
}

void* GlobalLock(HGLOBAL memory) {
  win16::GlobalBlock* block = win16::Memory().Find(memory);
  if (!block) return nullptr;
  // Only moveable blocks count locks; a fixed block is always where it is.
  if (block->movement == win16::Movement::Moveable && block->lockCount < 0xFFFF) {
    // Stopping at 0xFFFF keeps the WORD from wrapping to 0, which GlobalFree would take for an
    // unlocked block.
    ++block->lockCount;
  }
  return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  win16::GlobalBlock* block = win16::Memory().Find(memory);
  if (!block || block->lockCount == 0) return FALSE;
  --block->lockCount;
  // TRUE means still locked: after two locks, the first unlock gives TRUE and the second FALSE.
  return block->lockCount != 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  using namespace win16;
  GlobalBlock* block = Memory().Find(memory);
  // A locked block stays, as does a resource: FreeResource owns those. Failure returns the
  // handle.
  if (!block || block->lockCount != 0 || block->origin == BlockOrigin::Resource) return memory;
  Memory().Free(memory);
  return 0;
}

DWORD GlobalSize(HGLOBAL memory) {
  const win16::GlobalBlock* block = win16::Memory().Find(memory);
  return block ? block->size : 0;
}

BOOL IsBadReadPtr(const void* address, UINT bytes) {
  // With 4 bytes left, a request for 4 passes and one for 5 is bad. Zero bytes pass at any address
  // but null.
  return address == nullptr || win16::BytesAvailableAt(address) < bytes ? TRUE : FALSE;
}
