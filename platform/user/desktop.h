// The desktop: the window behind all others, covering the screen in the desktop colour. It is
// the platform's own and paints at once where it is uncovered.
#pragma once

#include "user/rect_region.h"
#include "win16/types.h"

namespace win16 {

struct UserState;

// Made while USER's state is being made, so it works on that state directly.
HWND CreateDesktopWindow(UserState& user);
// Paints `area` (screen coordinates, already limited to what no window covers) with `brush`.
void PaintDesktop(HWND desktop, HBRUSH brush, const RectRegion& area);

}  // namespace win16
