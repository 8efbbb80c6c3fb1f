/*
 * Works out which parts of the screen belong to which window, and uses that to mark windows for
 * painting and to paint the desktop. VisibleRegion is the base: it starts from a rectangle and
 * cuts away whatever hides it. InvalidateScreenArea intersects that with a damaged area and adds
 * the result to each window's update region, while the desktop is painted directly, in what the
 * top-level windows leave free.
 */
#include "user/visible_region.h"

#include <utility>

#include "user/control_paint.h"
#include "user/desktop.h"
#include "user/user_state.h"
#include "user/window_geometry.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

// Takes away what the visible windows among `windows` cover; with `only`, just those it holds
// for.
void SubtractVisibleWindows(RectRegion& region, const std::vector<HWND>& windows,
                            bool (*only)(const Window&) = nullptr) {
  for (HWND handle : windows) {
    const Window* window = LookUpWindow(handle);
    if (window != nullptr && window->Visible() && (only == nullptr || only(*window))) {
      region.Subtract(WindowScreenRect(*window));
    }
  }
}

bool ErasesWithItsClassBrush(const Window& window) {
  return window.windowClass->background != 0;
}

// The part of the screen that no top-level window covers.
RectRegion DesktopVisibleRegion() {
  RectRegion region(ScreenBounds());
  SubtractVisibleWindows(region, User().topLevel);
  return region;
}

RECT AreaRect(const Window& window, DrawArea area) {
  return area == DrawArea::Client ? ClientScreenRect(window) : WindowScreenRect(window);
}

}  // namespace

RECT ScreenBounds() {
  const Surface& screen = Ctx().host->Screen();
  return RECT{0, 0, static_cast<SHORT>(screen.width), static_cast<SHORT>(screen.height)};
}

RectRegion VisibleRegion(HWND handle, DrawArea area) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr || handle == User().desktop) return RectRegion{};
  // NonClient and Footprint start from the whole window rectangle as Window does; the next two
  // lines make the difference.
  RectRegion region(IntersectRects(AreaRect(*window, area), ScreenBounds()));
  if (area == DrawArea::NonClient) region.Subtract(ClientScreenRect(*window));
  if (area != DrawArea::Footprint) SubtractVisibleWindows(region, window->children);

  // Climbs from the window to its top-level ancestor. Each level removes the siblings above it,
  // then clips to the parent's client area, so a child is also cut by windows that lie over its
  // parent. One hidden level empties the result.
  for (const Window* level = window; level != nullptr;) {
    if (!level->Visible()) return RectRegion{};
    SubtractVisibleWindows(region, SiblingsAbove(level->handle));
    if (!level->IsChild()) break;
    level = LookUpWindow(level->parent);
    if (level != nullptr) region.Intersect(ClientScreenRect(*level));
  }
  return region;
}

void InvalidateScreenArea(HWND handle, const RectRegion& area, bool erase) {
  for (HWND each : SelfAndDescendants(handle)) {
    RectRegion part = VisibleRegion(each, DrawArea::Window);
    part.Intersect(area);
    if (part.Empty()) continue;
    Window* window = LookUpWindow(each);
    const RECT client = ClientScreenRect(*window);
    // Update regions are kept in client coordinates. With the client area at (104, 124), a frame
    // corner at (100, 100) becomes (-4, -24): negative values are the frame.
    part.Offset(-client.left, -client.top);
    window->update.Add(part);
    // An erase once asked for stays: a later call with `erase` false must not cancel it.
    window->eraseNeeded = window->eraseNeeded || erase;
  }
}

void InvalidateWindowTree(HWND handle) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  InvalidateScreenArea(handle, RectRegion(WindowScreenRect(*window)), true);
}

void PaintPendingDesktop() {
  UserState& user = User();
  if (user.desktopUnpainted.Empty()) return;
  // Emptied before painting, so the owed area is painted only once, and a nested call would return
  // at once.
  RectRegion area = std::exchange(user.desktopUnpainted, RectRegion{});
  // Nothing has painted yet. A window whose class erases with a brush hides the desktop for
  // good; one without shows it through until it paints.
  SubtractVisibleWindows(area, user.topLevel, ErasesWithItsClassBrush);
  PaintDesktop(user.desktop, SystemColorBrush(COLOR_BACKGROUND), area);
}

void ExposeScreenRegion(const RectRegion& area) {
  if (area.Empty()) return;
  // Windows are only marked here and paint later; the desktop's share is drawn before this
  // returns.
  for (HWND handle : User().topLevel) InvalidateScreenArea(handle, area, true);
  RectRegion desktop = DesktopVisibleRegion();
  desktop.Intersect(area);
  PaintDesktop(User().desktop, SystemColorBrush(COLOR_BACKGROUND), desktop);
}

}  // namespace win16
