// The bytes of a surface. A large buffer that starts zero is anonymous pages of its own: they
// read as zero without being touched, go back to the system when the buffer goes, and a range
// set to zero gives its whole pages back at once, so the black areas of a screen cost no
// memory however large the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "win16/types.h"

namespace win16 {

enum class InitialBytes : BYTE { Zero, Any };

// The pages of a range of a buffer that the system says certainly read as zero: not written
// since the buffer was made or since Clear gave them back. Reading such a page to find out
// would cost a page fault for every page, which over a large black screen is most of the work.
class KnownZeroPages {
 public:
  KnownZeroPages() = default;
  KnownZeroPages(std::uintptr_t firstPage, std::size_t pageSize, std::vector<bool> zero)
      : firstPage_(firstPage), pageSize_(pageSize), zero_(std::move(zero)) {}

  // Whether every page that holds a byte of [address, address + count) is known zero.
  bool Covers(const BYTE* address, std::size_t count) const;

 private:
  std::uintptr_t firstPage_ = 0;
  std::size_t pageSize_ = 1;
  std::vector<bool> zero_;
};

class PixelBuffer {
 public:
  PixelBuffer(std::size_t size, InitialBytes initial);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  ~PixelBuffer();

  BYTE* data() { return data_; }
  const BYTE* data() const { return data_; }
  std::size_t size() const { return size_; }
  BYTE* begin() { return data_; }
  BYTE* end() { return data_ + size_; }
  const BYTE* begin() const { return data_; }
  const BYTE* end() const { return data_ + size_; }

  // Sets `count` bytes from `offset` on to zero.
  void Clear(std::size_t offset, std::size_t count);
  // Whether the buffer is pages of its own (and Clear gives pages back).
  bool Mapped() const { return mapped_; }
  // The pages of [offset, offset + count) known to read as zero; none where the buffer is not
  // mapped or the system cannot tell.
  KnownZeroPages ZeroPages(std::size_t offset, std::size_t count) const;

 private:
  void Release();

  BYTE* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace win16
