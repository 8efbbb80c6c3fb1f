// Where on the screen a window shows. Windows draw straight into the screen, so each draws only
// where it is seen: inside its parents' client areas, outside the windows above it (topmost
// windows above the others, siblings above siblings) and outside its own children.
#pragma once

#include "user/rect_region.h"
#include "win16/types.h"

namespace win16 {

enum class DrawArea : BYTE {
  Client,     // the client area, children left out
  Window,     // the whole window, children left out
  NonClient,  // the frame and caption only
  Footprint,  // the whole window with its children: what it covers of what lies beneath
};

// The whole screen.
RECT ScreenBounds();

// In screen coordinates; empty when the window or a parent is hidden.
RectRegion VisibleRegion(HWND window, DrawArea area);

// Something that covered `area` (screen coordinates) went away: whatever shows there now is
// marked for painting with its background erased, the desktop painted at once.
void ExposeScreenRegion(const RectRegion& area);
// Paints what is still unpainted of the desktop, except beneath windows that erase with their
// class's brush. Called before anything draws on the screen and whenever the queue is read, so
// that a window made at start over the whole screen (a saver's) spares the platform painting,
// and holding in memory, a screen of desktop that nobody would see.
void PaintPendingDesktop();
// Marks `area` (screen coordinates) for painting in `window` and its descendants, each within
// its visible part; `erase` asks for WM_ERASEBKGND before the paint.
void InvalidateScreenArea(HWND window, const RectRegion& area, bool erase);
// The whole of `window`, frame and children included, needs painting.
void InvalidateWindowTree(HWND window);

}  // namespace win16
