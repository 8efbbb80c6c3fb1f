/*
 * Turns template rectangles into pixels in two steps: positions and sizes are rounded at the
 * unscaled font size, and only the finished edges are multiplied by the scale.
 */
#include "user/dialogs/dialog_units.h"

namespace win16 {
namespace {

// value × multiplier ÷ divisor, halves rounded away from zero.
int ScaleRounded(int value, int multiplier, int divisor) {
  const long product = static_cast<long>(value) * multiplier;
  const long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

RECT DialogUnitsToPixels(DialogBaseUnits base, int x, int y, int width, int height) {
  const int left = ScaleRounded(x, base.averageCharWidth, 4);
  const int top = ScaleRounded(y, base.charHeight, 8);
  // The width is rounded apart from x, so equal widths stay equal wherever they start: 50 units at
  // 7 pixels average give 350 / 4, so 88.
  const int right = left + ScaleRounded(width, base.averageCharWidth, 4);
  const int bottom = top + ScaleRounded(height, base.charHeight, 8);
  return RECT{static_cast<SHORT>(left * base.scale), static_cast<SHORT>(top * base.scale),
              static_cast<SHORT>(right * base.scale), static_cast<SHORT>(bottom * base.scale)};
}

}  // namespace win16
