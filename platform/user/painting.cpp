/*
 * Opens display contexts clipped to what a window may draw in, and works through the update
 * regions that make windows due for WM_PAINT. A window's `update` is in its client coordinates,
 * while visible regions and invalidated areas are in screen coordinates, so BeginPaint and
 * InvalidateRect shift by the client origin. BeginPaint or ValidateRect has to clear the region,
 * or the visible window stays due for painting. Contexts handed to callers are closed by ReleaseDC
 * or EndPaint, those in a DisplayDC by its destructor.
 */
#include "user/painting.h"

#include "gdi/display_dc.h"
#include "user/user_state.h"
#include "user/window_geometry.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

// The contexts of this code all open here, so pending desktop painting is done before each of
// them.
HDC Open(HWND window, POINT origin, const RectRegion& visible) {
  PaintPendingDesktop();
  return OpenDisplayDC(window, DisplayRegion{origin, visible.Rects()});
}

POINT OriginOf(const Window& window, DrawArea area) {
  const RECT rect = area == DrawArea::Client ? ClientScreenRect(window) : WindowScreenRect(window);
  return POINT{rect.left, rect.top};
}

HDC OpenFor(HWND handle, DrawArea area) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  return Open(handle, OriginOf(*window, area), VisibleRegion(handle, area));
}

// A hidden window can hold an update region without being due for painting.
bool NeedsPaint(const Window& window) {
  return window.Visible() && !window.update.Empty();
}

// The update region reaches past the client area: the frame needs drawing too.
bool FrameNeedsPaint(const Window& window) {
  RectRegion outside = window.update;
  outside.Subtract(ClientLocalRect(window));
  return !outside.Empty();
}

}  // namespace

DisplayDC::DisplayDC(HWND window, DrawArea area) : dc_(OpenFor(window, area)) {}

DisplayDC::DisplayDC(HWND window, POINT origin, const RectRegion& visible)
    : dc_(Open(window, origin, visible)) {}

DisplayDC::~DisplayDC() {
  if (dc_ != 0) CloseDisplayDC(dc_);
}

HWND WindowNeedingPaint(HWND only) {
  if (only != 0) {
    const Window* window = LookUpWindow(only);
    return window != nullptr && NeedsPaint(*window) ? only : 0;
  }
  for (HWND top : User().topLevel) {
    for (HWND handle : SelfAndDescendants(top)) {
      if (NeedsPaint(LiveWindow(handle))) return handle;
    }
  }
  return 0;
}

void DiscardUpdates(HWND handle) {
  for (HWND each : SelfAndDescendants(handle)) {
    Window* window = LookUpWindow(each);
    window->update.Clear();
    window->eraseNeeded = false;
  }
}

}  // namespace win16

using namespace win16;

HDC GetDC(HWND window) {
  if (Ctx().faults.Hit(Fault::GetDC)) return 0;
  // The screen's context, and the desktop's, reach over every window.
  if (window == 0 || window == User().desktop) {
    return Open(window, POINT{0, 0}, RectRegion(ScreenBounds()));
  }
  return OpenFor(window, DrawArea::Client);
}

HDC GetWindowDC(HWND window) {
  if (Ctx().faults.Hit(Fault::GetDC)) return 0;
  return OpenFor(window, DrawArea::Window);
}

int ReleaseDC(HWND window, HDC dc) {
  // A context is closed only under the window it was opened for. EndPaint relies on this too, and
  // on 0 being ignored when BeginPaint got no context.
  if (dc == 0 || DisplayDCWindow(dc) != window) return 0;
  CloseDisplayDC(dc);
  return 1;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || paint == nullptr) return 0;
  if (FrameNeedsPaint(*window)) {
    SendMessage(handle, WM_NCPAINT, 1, 0);
    // The procedure may have destroyed the window while handling WM_NCPAINT, so the earlier
    // pointer must not be used again.
    window = LookUpWindow(handle);
    if (window == nullptr) return 0;
  }
  RectRegion area = window->update;
  area.Intersect(ClientLocalRect(*window));
  const bool erase = window->eraseNeeded;
  // Cleared before WM_ERASEBKGND goes out, so that whatever the window invalidates from then on is
  // kept for the next WM_PAINT.
  window->update.Clear();
  window->eraseNeeded = false;

  const RECT client = ClientScreenRect(*window);
  RectRegion visible = area;
  // With the client area at (100, 50) on the screen, an update from (10, 10) to (20, 20) becomes
  // (110, 60) to (120, 70), ready to be cut by the visible region.
  visible.Offset(client.left, client.top);
  visible.Intersect(VisibleRegion(handle, DrawArea::Client));
  *paint = PAINTSTRUCT{};
  paint->hdc = Open(handle, POINT{client.left, client.top}, visible);
  // Taken from `area`, so it is in client coordinates and can include parts that the clipping
  // leaves out.
  paint->rcPaint = area.Bounds();
  if (erase && paint->hdc != 0) {
    // fErase tells the painter that the background is still to be erased.
    paint->fErase = SendMessage(handle, WM_ERASEBKGND, paint->hdc, 0) == 0;
  }
  return paint->hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint != nullptr) ReleaseDC(window, paint->hdc);
}

void InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  if (handle == 0) {
    ExposeScreenRegion(RectRegion(ScreenBounds()));
    return;
  }
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  const RECT local = ClientLocalRect(*window);
  // Cutting to the client area keeps a large rectangle from reaching the frame, which BeginPaint
  // would answer with WM_NCPAINT.
  RectRegion area(rect == nullptr ? local : IntersectRects(*rect, local));
  const RECT client = ClientScreenRect(*window);
  area.Offset(client.left, client.top);
  InvalidateScreenArea(handle, area, erase != 0);
}

void ValidateRect(HWND handle, const RECT* rect) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  if (rect == nullptr) {
    window->update.Clear();
  } else {
    window->update.Subtract(*rect);
  }
  // The erase flag stays for as long as part of the region is still to be painted.
  if (window->update.Empty()) window->eraseNeeded = false;
}

void UpdateWindow(HWND handle) {
  for (HWND each : SelfAndDescendants(handle)) {
    // Asked afresh for each window, because painting an earlier one may have validated, hidden or
    // destroyed this one.
    if (WindowNeedingPaint(each) != 0) SendMessage(each, WM_PAINT, 0, 0);
  }
}
