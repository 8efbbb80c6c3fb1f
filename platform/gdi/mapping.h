// How a context turns logical coordinates into its device coordinates: the window and
// viewport origins and, in MM_ANISOTROPIC, the ratio of the viewport's extents to the window's.
#pragma once

#include "win16/gdi.h"

namespace win16 {

struct Mapping {
  int mode = MM_TEXT;
  POINT windowOrigin{0, 0};
  POINT windowExtent{1, 1};
  POINT viewportOrigin{0, 0};
  POINT viewportExtent{1, 1};

  // A logical coordinate in the context's device coordinates, rounded to the nearest pixel.
  int X(int x) const;
  int Y(int y) const;
  // A pen's logical width along x in device pixels, at least one; width 0 is always one.
  int Width(int width) const;
};

}  // namespace win16
