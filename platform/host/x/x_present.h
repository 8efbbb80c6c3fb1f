// Drawing the platform's screen into X windows. Only what is not black travels: an area's
// black margins become fills the server does itself, and the rest is converted to the
// server's pixels into an image of that rest's size, sent through shared memory where the
// server offers it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "core/surface.h"
#include "host/x/x_display.h"
#include "host/x/x_placement.h"

namespace win16 {

// A buffer of 32-bit pixels the server can read, in shared memory where it can.
class XImageBuffer {
 public:
  explicit XImageBuffer(XDisplay& display);
  ~XImageBuffer();
  XImageBuffer(const XImageBuffer&) = delete;
  XImageBuffer& operator=(const XImageBuffer&) = delete;

  // Room for `pixels` pixels; what was in it is gone.
  std::uint32_t* Reserve(std::size_t pixels);
  // Sends the first width × height pixels to `window` at (x, y); the buffer may be written
  // again once this returns.
  void Send(xcb_window_t window, xcb_gcontext_t gc, int x, int y, int width, int height);

 private:
  void Release();

  XDisplay& display_;
  bool sharedMemory_;
  std::size_t capacity_ = 0;
  std::uint32_t* pixels_ = nullptr;
  int segmentId_ = -1;
  std::uint32_t segment_ = 0;  // the server's name for it
};

class XPresenter {
 public:
  explicit XPresenter(XDisplay& display);
  ~XPresenter();
  XPresenter(const XPresenter&) = delete;
  XPresenter& operator=(const XPresenter&) = delete;

  // Draws `area` of the screen (screen coordinates) into `window`, placed by `placement`.
  void Draw(const Surface& screen, const RECT& area, xcb_window_t window,
            const Placement& placement);
  // Fills `area` of `window` black.
  void FillBlack(xcb_window_t window, const XArea& area);
  // Black round the shown screen, inside the window.
  void FillMargins(xcb_window_t window, const Placement& placement);

 private:
  void DrawWhole(const Surface& screen, const RECT& area, xcb_window_t window, POINT at);
  void DrawScaled(const Surface& screen, const RECT& area, xcb_window_t window,
                  const Placement& placement);

  XDisplay& display_;
  xcb_gcontext_t gc_;
  XImageBuffer buffer_;
};

}  // namespace win16
