// Dialog units: template positions and sizes scale with the dialog's font, a horizontal unit
// being a quarter of its average character width and a vertical one an eighth of its height.
#pragma once

#include "win16/types.h"

namespace win16 {

struct DialogBaseUnits {
  int averageCharWidth;
  int charHeight;
  int scale = 1;  // the look's scale, which multiplies the pixels of the units above
};

// A template rectangle (x, y, width, height in dialog units) in pixels, rounded to the nearest,
// then times the scale.
RECT DialogUnitsToPixels(DialogBaseUnits base, int x, int y, int width, int height);

}  // namespace win16
