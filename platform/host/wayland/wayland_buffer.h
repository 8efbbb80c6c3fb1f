// A picture the compositor reads from shared memory: XRGB8888 pixels in a memory file of their
// own, which the compositor holds while it shows them (busy until it releases the buffer). The
// memory may be shaped anew into a smaller picture, so that one that changes its size within
// it keeps its pages. A new file reads as zero, black; its pages are had at once, so that the
// first picture drawn into it does not wait for them one by one.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace win16 {

class WaylandBuffer {
 public:
  // A buffer of width × height pixels, all black; null when the memory cannot be had.
  static std::unique_ptr<WaylandBuffer> Make(wl_shm* shm, int width, int height);
  ~WaylandBuffer();
  WaylandBuffer(const WaylandBuffer&) = delete;
  WaylandBuffer& operator=(const WaylandBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * width_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return width_ * 4; }
  std::size_t capacity() const { return capacity_; }
  // Makes it width × height pixels, what it held left as it lies in the memory; false when they
  // do not fit the memory. Only while it is not busy.
  bool Reshape(int width, int height);
  // Whether the compositor still reads it: it may be written only once it is not.
  bool busy() const { return busy_; }
  // Attached to a surface: the compositor now holds it until it releases it.
  void Attached() { busy_ = true; }

 private:
  WaylandBuffer(std::uint32_t* pixels, std::size_t capacity);
  static void Released(void* data, wl_buffer* buffer);

  std::uint32_t* pixels_;
  std::size_t capacity_;  // bytes
  int width_ = 0;
  int height_ = 0;
  wl_shm_pool* pool_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  bool busy_ = false;
};

}  // namespace win16
