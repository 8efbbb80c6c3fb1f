#include "core/pixel_buffer.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

namespace win16 {
namespace {

// Below this a buffer shares the heap: a page of its own would waste more than it saves.
constexpr std::size_t kMappedFrom = 64 * 1024;

}  // namespace

PixelBuffer::PixelBuffer(std::size_t size, InitialBytes initial) : size_(size) {
  // Bytes about to be written whole come from the heap, which may have them at hand.
  if (initial == InitialBytes::Zero && size >= kMappedFrom) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<BYTE*>(pages);
    mapped_ = true;
    return;
  }
  data_ = new BYTE[size == 0 ? 1 : size];
  if (initial == InitialBytes::Zero) std::memset(data_, 0, size);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

PixelBuffer::~PixelBuffer() {
  Release();
}

void PixelBuffer::Release() {
  if (data_ == nullptr) return;
  if (mapped_) {
    munmap(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
}

}  // namespace win16
