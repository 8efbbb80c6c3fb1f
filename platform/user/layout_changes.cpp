/*
 * Takes a snapshot of the top-level windows in their current order and compares it, entry by
 * entry, with the one the host was last given. The host is called only on a difference, but the
 * cursor mark is set on every call.
 */
#include "user/layout_changes.h"

#include "core/areas.h"
#include "user/nonclient.h"
#include "user/user_state.h"
#include "user/visible_region.h"
#include "user/window_geometry.h"

namespace win16 {
namespace {

bool Same(const TopLevelWindow& a, const TopLevelWindow& b) {
  return a.window == b.window && SameRect(a.rect, b.rect) && SameRect(a.caption, b.caption) &&
         a.covers == b.covers && a.visible == b.visible && a.title == b.title;
}

bool Covers(const RECT& rect) {
  const RECT screen = ScreenBounds();
  return rect.left <= screen.left && rect.top <= screen.top && rect.right >= screen.right &&
         rect.bottom >= screen.bottom;
}

}  // namespace

void WindowLayoutChanged() {
  // Set ahead of the early return: a moved child window leaves the snapshot unchanged, yet may now
  // lie under the cursor.
  User().cursorWindowStale = true;
  std::vector<TopLevelWindow> windows;
  for (HWND handle : User().topLevel) {
    const Window* window = LookUpWindow(handle);
    const RECT rect = WindowScreenRect(*window);
    windows.push_back(TopLevelWindow{handle, rect, CaptionScreenRect(*window), Covers(rect),
                                     window->Visible(), window->title});
  }
  std::vector<TopLevelWindow>& reported = User().reportedTopLevel;
  if (std::ranges::equal(windows, reported, Same)) return;
  reported = windows;
  Ctx().host->TopLevelWindowsChanged(reported);
}

}  // namespace win16
