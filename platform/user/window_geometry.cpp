/*
 * Works out where windows lie, converts points between client and screen coordinates, and moves
 * windows. Screen positions are not stored: ParentOrigin and ClientScreenRect call each other up
 * the parent chain until a top-level window gives (0, 0). MoveWindow stores the new rectangles
 * first, then has the uncovered screen repainted, and tells the window's procedure last.
 */
#include "user/window_geometry.h"

#include <algorithm>

#include "user/layout_changes.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/param_pointers.h"
#include "user/visible_region.h"
#include "user/window_tree.h"

namespace win16 {

// With a top-level client area at (100, 50) and a child's client area at (10, 5) inside it, a
// grandchild is measured from (110, 55).
POINT ParentOrigin(const Window& window) {
  if (!window.IsChild()) return POINT{0, 0};
  const Window* parent = LookUpWindow(window.parent);
  if (parent == nullptr) return POINT{0, 0};
  RECT client = ClientScreenRect(*parent);
  return POINT{client.left, client.top};
}

RECT WindowScreenRect(const Window& window) {
  POINT origin = ParentOrigin(window);
  return OffsetRectBy(window.rect, origin.x, origin.y);
}

// The client rectangle is measured from the parent's client origin, just as the window rectangle
// is, and not from the window's own corner.
RECT ClientScreenRect(const Window& window) {
  POINT origin = ParentOrigin(window);
  return OffsetRectBy(window.client, origin.x, origin.y);
}

// Position (10, 20) with size -5 by 30 gives (10, 20, 10, 50): empty, but never inverted by a
// negative size.
RECT RectFromSize(int x, int y, int width, int height) {
  return RECT{static_cast<SHORT>(x), static_cast<SHORT>(y),
              static_cast<SHORT>(x + std::max(width, 0)),
              static_cast<SHORT>(y + std::max(height, 0))};
}

RECT ClientLocalRect(const Window& window) {
  return RECT{0, 0, static_cast<SHORT>(window.client.right - window.client.left),
              static_cast<SHORT>(window.client.bottom - window.client.top)};
}

}  // namespace win16

using namespace win16;

void GetWindowRect(HWND handle, RECT* rect) {
  const Window* window = LookUpWindow(handle);
  if (window != nullptr && rect != nullptr) *rect = WindowScreenRect(*window);
}

void GetClientRect(HWND handle, RECT* rect) {
  const Window* window = LookUpWindow(handle);
  if (window != nullptr && rect != nullptr) *rect = ClientLocalRect(*window);
}

void ClientToScreen(HWND handle, POINT* point) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr || point == nullptr) return;
  RECT client = ClientScreenRect(*window);
  point->x = static_cast<SHORT>(point->x + client.left);
  point->y = static_cast<SHORT>(point->y + client.top);
}

void ScreenToClient(HWND handle, POINT* point) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr || point == nullptr) return;
  RECT client = ClientScreenRect(*window);
  point->x = static_cast<SHORT>(point->x - client.left);
  point->y = static_cast<SHORT>(point->y - client.top);
}

void MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  // Must be taken before the rectangle changes, or the old place could no longer be found.
  const RectRegion before = VisibleRegion(handle, DrawArea::Footprint);
  const RECT oldClient = window->client;
  const RECT rect = RectFromSize(x, y, width, height);
  window->rect = rect;
  const RECT newClient = CalculateClientRect(handle, rect);
  // The window may be gone once CalculateClientRect returns, so the earlier pointer is not reused.
  window = LookUpWindow(handle);
  if (window == nullptr) return;
  window->client = newClient;

  if (repaint) InvalidateWindowTree(handle);
  // What the window left is painted by whatever now shows there, whether the window itself
  // repaints or not: the screen never keeps a stale picture of it.
  RectRegion uncovered = before;
  // Old footprint minus new: an unobscured window moved from x 0..100 to 30..130 uncovers 0..30.
  uncovered.Subtract(VisibleRegion(handle, DrawArea::Footprint));
  ExposeScreenRegion(uncovered);
  WindowLayoutChanged();

  // A copy, because the WM_MOVE handler may move or destroy the window while the size test below
  // still needs these numbers.
  const RECT client = window->client;
  if (client.left != oldClient.left || client.top != oldClient.top) {
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  }
  // Sizes are compared apart from positions: going from 10..110 to 40..140 keeps the width at 100,
  // so a pure move sends no WM_SIZE.
  if (client.right - client.left != oldClient.right - oldClient.left ||
      client.bottom - client.top != oldClient.bottom - oldClient.top) {
    SendMessage(handle, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
}
