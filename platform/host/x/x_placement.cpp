/*
 * Converts between screen pixels and the pixels of an X window that shows the screen centred. Fit
 * fixes the shown rectangle, and the other methods scale by the ratio of its size to the screen's.
 */
#include "host/x/x_placement.h"

#include <algorithm>
#include <cstdint>

namespace win16 {
namespace {

int Scale(int value, int to, int from) {
  return static_cast<int>(std::int64_t{value} * to / from);
}

// Adding from - 1 before the division rounds up for values from 0: 5 scaled from 800 to 400 gives
// 3, where Scale gives 2.
int ScaleUp(int value, int to, int from) {
  return static_cast<int>((std::int64_t{value} * to + from - 1) / from);
}

}  // namespace

Placement Placement::Fit(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  Placement placement{screenWidth, screenHeight, windowWidth, windowHeight};
  int width = screenWidth;
  int height = screenHeight;
  // A 1024x768 screen in a 400x400 window becomes 400x300, placed at (0, 50).
  if (width > windowWidth || height > windowHeight) {
    // The side that must shrink most decides the scale of both.
    if (std::int64_t{windowWidth} * screenHeight <= std::int64_t{windowHeight} * screenWidth) {
      width = windowWidth;
      height = std::max(1, Scale(screenHeight, windowWidth, screenWidth));
    } else {
      height = windowHeight;
      width = std::max(1, Scale(screenWidth, windowHeight, screenHeight));
    }
  }
  placement.shown = XArea{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
  return placement;
}

XArea Placement::Showing(const RECT& area) const {
  const int left = Scale(area.left, shown.width, screenWidth);
  const int top = Scale(area.top, shown.height, screenHeight);
  // The far edges round up so that a window pixel only partly covered by the area is drawn too.
  const int right = ScaleUp(area.right, shown.width, screenWidth);
  const int bottom = ScaleUp(area.bottom, shown.height, screenHeight);
  return XArea{shown.x + left, shown.y + top, right - left, bottom - top};
}

POINT Placement::ToScreen(int x, int y) const {
  // Points on the black margins fall outside the screen here, and the clamp moves them to its
  // nearest edge.
  const int screenX = Scale(x - shown.x, screenWidth, shown.width);
  const int screenY = Scale(y - shown.y, screenHeight, shown.height);
  return POINT{static_cast<SHORT>(std::clamp(screenX, 0, screenWidth - 1)),
               static_cast<SHORT>(std::clamp(screenY, 0, screenHeight - 1))};
}

std::pair<int, int> Placement::ToWindow(POINT point) const {
  return {shown.x + Scale(point.x, shown.width, screenWidth),
          shown.y + Scale(point.y, shown.height, screenHeight)};
}

}  // namespace win16
