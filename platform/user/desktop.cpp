/*
 * Builds the desktop's class and window by hand, without sending creation messages, and paints it
 * directly when given an area.
 */
#include "user/desktop.h"

#include "user/painting.h"
#include "user/user_state.h"
#include "user/visible_region.h"

namespace win16 {

HWND CreateDesktopWindow(UserState& user) {
  auto desktopClass = std::make_unique<WindowClass>();
  desktopClass->name = "#32769";
  desktopClass->atom = user.atoms.Add(desktopClass->name);
  desktopClass->procedure = DefWindowProc;
  // A system colour stands in for a class brush as its index plus one, which keeps colour 0 apart
  // from no brush.
  desktopClass->background = COLOR_BACKGROUND + 1;

  auto window = std::make_unique<Window>();
  window->windowClass = desktopClass.get();
  window->style = WS_POPUP | WS_VISIBLE;
  window->rect = ScreenBounds();
  window->client = window->rect;
  window->procedure = DefWindowProc;
  // Moving the unique_ptr leaves the class object where it is, so the window's pointer to it stays
  // good.
  user.classes.push_back(std::move(desktopClass));
  const HWND handle = user.windows.Add(std::move(window));
  // The handle exists only once the window is in the table, so it is written back here; 0 means it
  // could not be added.
  if (handle != 0) user.windows.Live(handle).handle = handle;
  return handle;
}

void PaintDesktop(HWND desktop, HBRUSH brush, const RectRegion& area) {
  if (area.Empty()) return;
  DisplayDC dc(desktop, POINT{0, 0}, area);
  if (dc.get() == 0) return;
  const RECT bounds = area.Bounds();
  FillRect(dc.get(), &bounds, brush);
}

}  // namespace win16
