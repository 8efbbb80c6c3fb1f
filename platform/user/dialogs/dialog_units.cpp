/*
 * Scales a template rectangle from dialog units to pixels, each value multiplied by the font's
 * base unit and divided by 4 or 8.
 */
#include "user/dialogs/dialog_units.h"

namespace win16 {
namespace {

// value × multiplier ÷ divisor, halves rounded away from zero.
int ScaleRounded(int value, int multiplier, int divisor) {
  const long product = static_cast<long>(value) * multiplier;
  const long half = divisor / 2;
  // 21 / 4 gives (21 + 2) / 4 = 5, and -21 / 4 gives -5.
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

RECT DialogUnitsToPixels(DialogBaseUnits base, int x, int y, int width, int height) {
  const int left = ScaleRounded(x, base.averageCharWidth, 4);
  const int top = ScaleRounded(y, base.charHeight, 8);
  // Width is rounded apart from x, so equal widths stay equal anywhere.
  return RECT{static_cast<SHORT>(left), static_cast<SHORT>(top),
              static_cast<SHORT>(left + ScaleRounded(width, base.averageCharWidth, 4)),
              static_cast<SHORT>(top + ScaleRounded(height, base.charHeight, 8))};
}

}  // namespace win16
