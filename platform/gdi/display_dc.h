// Device contexts on the screen, as USER asks for them for its windows. USER works out where a
// window may draw; GDI draws only there.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

struct DisplayRegion {
  POINT origin;               // screen position of the context's logical (0, 0)
  std::vector<RECT> visible;  // disjoint rectangles in screen coordinates
};

// A context for `window` (0 for the whole screen) that draws within `region`; 0 when none can
// be made.
HDC OpenDisplayDC(HWND window, DisplayRegion region);
// The window a display context was opened for, or 0 when `dc` is not a display context.
HWND DisplayDCWindow(HDC dc);
void CloseDisplayDC(HDC dc);

}  // namespace win16
