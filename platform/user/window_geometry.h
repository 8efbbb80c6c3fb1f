// Where windows are on the screen. A window keeps its rectangles in its parent's client
// coordinates, so a child moves with its parent.
#pragma once

#include "user/user_state.h"

namespace win16 {

// The screen position of the origin `window.rect` is measured from: the parent's client origin,
// or (0, 0) for a top-level window.
POINT ParentOrigin(const Window& window);
RECT WindowScreenRect(const Window& window);
RECT ClientScreenRect(const Window& window);
// A rectangle from a position and a size, a negative size taken as 0.
RECT RectFromSize(int x, int y, int width, int height);
// The client area in client coordinates: (0, 0) to its width and height.
RECT ClientLocalRect(const Window& window);

}  // namespace win16
