// Global memory blocks: what GlobalAlloc and LoadResource hand out. Every block's extent is
// kept in address order, so that a reader can learn in logarithmic time how many bytes it may
// read from an address inside one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "core/handles.h"
#include "win16/types.h"

namespace win16 {

enum class Movement : BYTE { Fixed, Moveable };
enum class BlockOrigin : BYTE { Allocated, Resource };

struct GlobalBlock {
  std::unique_ptr<BYTE[]> owned;  // null for a resource shown where it lies
  BYTE* bytes;
  DWORD size;
  Movement movement;
  BlockOrigin origin;
  WORD lockCount = 0;
};

class GlobalMemory {
 public:
  // The largest block the original platform would hand out (16 MB less 64 KB).
  static constexpr DWORD kLargestBlock = 0xFF0000;

  explicit GlobalMemory(HandleSpace& space) : blocks_(space, HandleKind::Global) {}

  // A zero-filled block of `size` bytes; 0 when the size is 0 or too large, or no handle or
  // memory is left.
  HGLOBAL Allocate(DWORD size, Movement movement);
  // A block that shows a module's resource bytes where they lie, without a copy; 0 when no
  // handle is left.
  HGLOBAL AddResourceView(std::span<const BYTE> bytes);
  GlobalBlock* Find(HGLOBAL handle) const { return blocks_.Find(handle); }
  void Free(HGLOBAL handle);
  // The blocks handed out and not yet freed.
  std::size_t BlockCount() const { return blocks_.size(); }

  std::size_t BytesAvailableAt(const void* address) const;

 private:
  HGLOBAL Add(std::unique_ptr<GlobalBlock> block);

  HandleTable<GlobalBlock> blocks_;
  std::map<std::uintptr_t, std::uintptr_t> extents_;  // start address → end address
};

}  // namespace win16
