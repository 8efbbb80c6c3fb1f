#include "arrow/arrow_control.h"

// An even-width control grows by one pixel on its right; the left edge, top and height stay.
// Answers 1 when the width was already odd, 0 when the control was widened.
SHORT MakeArrowWidthOdd(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  if (width % 2 != 0) return static_cast<SHORT>(width % 2);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{static_cast<SHORT>(rect.right + 1), rect.bottom};
  const HWND parent = GetParent(window);
  ScreenToClient(parent, &topLeft);
  ScreenToClient(parent, &bottomRight);
  MoveWindow(window, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
             FALSE);
  return 0;
}
