// Painting: display contexts for windows, update regions, and which window WM_PAINT goes to.
#pragma once

#include "user/visible_region.h"
#include "win16/types.h"

namespace win16 {

// A display context for the platform's own drawing in a window, released at the end of the
// scope. Its origin is the client area's top left for DrawArea::Client, else the window's.
class DisplayDC {
 public:
  DisplayDC(HWND window, DrawArea area);
  // Draws within `visible` (screen coordinates), `origin` being logical (0, 0).
  DisplayDC(HWND window, POINT origin, const RectRegion& visible);
  ~DisplayDC();
  DisplayDC(const DisplayDC&) = delete;
  DisplayDC& operator=(const DisplayDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The first window, in z-order with parents before children, that needs painting; with
// `only` non-zero, that window if it needs painting. 0 when none does.
HWND WindowNeedingPaint(HWND only);
// Takes a window's update region away, children included (it was hidden).
void DiscardUpdates(HWND window);

}  // namespace win16
