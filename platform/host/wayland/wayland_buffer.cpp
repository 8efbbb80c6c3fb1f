/*
 * Make maps a memory file, wraps it in a wl_shm pool and has Reshape create the first wl_buffer
 * over it. Later calls of Reshape replace only that wl_buffer, within the fixed capacity. The
 * release event clears the busy flag that Attached sets.
 */
#include "host/wayland/wayland_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace win16 {

WaylandBuffer::WaylandBuffer(std::uint32_t* pixels, std::size_t capacity)
    : pixels_(pixels), capacity_(capacity) {}

WaylandBuffer::~WaylandBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (pool_ != nullptr) wl_shm_pool_destroy(pool_);
  munmap(pixels_, capacity_);
}

std::unique_ptr<WaylandBuffer> WaylandBuffer::Make(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Four bytes a pixel, multiplied as size_t: 1920 × 1080 takes 8294400 bytes.
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  const int file = memfd_create("brindlemark-screen", MFD_CLOEXEC);
  if (file < 0) return nullptr;
  void* pixels = MAP_FAILED;
  if (ftruncate(file, static_cast<off_t>(bytes)) == 0) {
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, file, 0);
  }
  if (pixels == MAP_FAILED) {
    ::close(file);
    return nullptr;
  }
  // The object owns the mapping from here on; its destructor unmaps it.
  std::unique_ptr<WaylandBuffer> made(
      new WaylandBuffer(static_cast<std::uint32_t*>(pixels), bytes));
  made->pool_ = wl_shm_create_pool(shm, file, static_cast<std::int32_t>(bytes));
  // The pool keeps the memory; the file is not needed any more.
  ::close(file);
  made->Reshape(width, height);
  return made;
}

bool WaylandBuffer::Reshape(int width, int height) {
  // In memory made for 800 × 600 (1920000 bytes), 600 × 800 fits, while 801 × 600 (1922400) is
  // refused and the present picture stays.
  if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * height * 4 > capacity_) {
    return false;
  }
  if (width == width_ && height == height_) return true;
  // A wl_buffer's size is fixed when it is created, so a new shape takes a new one at offset 0 of
  // the same pool.
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  width_ = width;
  height_ = height;
  buffer_ = wl_shm_pool_create_buffer(pool_, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  static constexpr wl_buffer_listener kBufferEvents{.release = Released};
  wl_buffer_add_listener(buffer_, &kBufferEvents, this);
  return true;
}

void WaylandBuffer::Released(void* data, wl_buffer*) {
  static_cast<WaylandBuffer*>(data)->busy_ = false;
}

}  // namespace win16
