#include "host/wayland/wayland_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace win16 {

WaylandBuffer::WaylandBuffer(std::uint32_t* pixels, int width, int height)
    : pixels_(pixels), width_(width), height_(height) {}

WaylandBuffer::~WaylandBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  munmap(pixels_, static_cast<std::size_t>(width_) * height_ * 4);
}

std::unique_ptr<WaylandBuffer> WaylandBuffer::Make(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  const int file = memfd_create("brindlemark-screen", MFD_CLOEXEC);
  if (file < 0) return nullptr;
  void* pixels = MAP_FAILED;
  if (ftruncate(file, static_cast<off_t>(bytes)) == 0) {
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  }
  if (pixels == MAP_FAILED) {
    ::close(file);
    return nullptr;
  }
  std::unique_ptr<WaylandBuffer> made(
      new WaylandBuffer(static_cast<std::uint32_t*>(pixels), width, height));
  wl_shm_pool* pool = wl_shm_create_pool(shm, file, static_cast<std::int32_t>(bytes));
  made->buffer_ =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the memory; neither the pool nor the file is needed any more.
  wl_shm_pool_destroy(pool);
  ::close(file);
  static constexpr wl_buffer_listener kBufferEvents{.release = Released};
  wl_buffer_add_listener(made->buffer_, &kBufferEvents, made.get());
  return made;
}

void WaylandBuffer::Released(void* data, wl_buffer*) {
  static_cast<WaylandBuffer*>(data)->busy_ = false;
}

}  // namespace win16
