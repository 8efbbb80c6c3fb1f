// The bytes of a surface. A large buffer that starts zero is anonymous pages of its own: they
// read as zero without being touched and go back to the system when the buffer goes, so the
// parts of a screen never drawn on cost no memory however large the screen.
#pragma once

#include <cstddef>

#include "win16/types.h"

namespace win16 {

enum class InitialBytes : BYTE { Zero, Any };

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

 private:
  void Release();

  BYTE* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace win16
