#include "host/sdl/sdl_views.h"

#include <algorithm>
#include <optional>

#include "core/areas.h"
#include "host/sdl/sdl_present.h"

namespace win16 {
namespace {

SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const View& view = *static_cast<const View*>(data);
  const RECT& caption = view.caption;
  const int x = point->x * view.pixelsPerPoint;
  const int y = point->y * view.pixelsPerPoint;
  const bool inCaption =
      x >= caption.left && x < caption.right && y >= caption.top && y < caption.bottom;
  return inCaption ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// The host window's title is the platform window's text, so that the desktop's task list and
// window searches find it by the name the user sees.
std::string TitleFor(const std::string& text) {
  return text.empty() ? std::string(kProgramTitle) : text;
}

Uint32 FlagsFor(ViewKind kind, int pixelsPerPoint) {
  const Uint32 shown = SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS |
                       (pixelsPerPoint > 1 ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
  switch (kind) {
    case ViewKind::Window:
      return shown;
    case ViewKind::FullScreen:
    case ViewKind::Cover:
      return shown | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    case ViewKind::WholeScreen:
      return SDL_WINDOW_SHOWN;
  }
  return shown;
}

int Width(const RECT& area) {
  return area.right - area.left;
}
int Height(const RECT& area) {
  return area.bottom - area.top;
}

RECT RelativeTo(const RECT& area, POINT origin) {
  return RECT{static_cast<SHORT>(area.left - origin.x), static_cast<SHORT>(area.top - origin.y),
              static_cast<SHORT>(area.right - origin.x),
              static_cast<SHORT>(area.bottom - origin.y)};
}

// A window of one size only: tiling compositors (sway) float such windows, as dialogs, instead
// of stretching them over the output.
void HoldSize(SDL_Window* window, SDL_Point size) {
  SDL_SetWindowMinimumSize(window, size.x, size.y);
  SDL_SetWindowMaximumSize(window, size.x, size.y);
}

}  // namespace

ViewSet::ViewSet(DesktopLayout layout)
    : followsWindows_(true),
      layout_(std::move(layout)),
      screen_{0, 0, static_cast<SHORT>(layout_.primary.w * layout_.pixelsPerPoint),
              static_cast<SHORT>(layout_.primary.h * layout_.pixelsPerPoint)} {}

ViewSet::ViewSet(std::unique_ptr<View> wholeScreen) : followsWindows_(false), layout_{} {
  screen_ = wholeScreen->area;
  views_.push_back(std::move(wholeScreen));
}

std::vector<ViewSet::Wanted> ViewSet::WantedViews(std::span<const TopLevelWindow> windows) const {
  std::vector<Wanted> wanted;
  // Everything above a window that covers the screen is drawn inside it, and everything below
  // is hidden by it.
  const auto covering = std::find_if(windows.begin(), windows.end(), [](const auto& window) {
    return window.visible && window.covers;
  });
  if (covering != windows.end()) {
    wanted.push_back(
        {ViewKind::FullScreen, covering->window, screen_, RECT{}, TitleFor(covering->title)});
    const int pixels = layout_.pixelsPerPoint;
    for (const SDL_Rect& display : layout_.others) {
      const int left = (display.x - layout_.primary.x) * pixels;
      const int top = (display.y - layout_.primary.y) * pixels;
      const RECT beside{static_cast<SHORT>(left), static_cast<SHORT>(top),
                        static_cast<SHORT>(left + display.w * pixels),
                        static_cast<SHORT>(top + display.h * pixels)};
      wanted.push_back({ViewKind::Cover, 0, beside, RECT{}, kProgramTitle});
    }
    return wanted;
  }
  for (const TopLevelWindow& window : windows) {
    const RECT shown = Intersection(window.rect, screen_);
    if (!window.visible || IsEmpty(shown)) continue;
    const POINT origin{shown.left, shown.top};
    wanted.push_back({ViewKind::Window, window.window, shown, RelativeTo(window.caption, origin),
                      TitleFor(window.title)});
  }
  return wanted;
}

std::optional<std::size_t> ViewSet::FindExisting(const Wanted& wanted) const {
  for (std::size_t i = 0; i < views_.size(); ++i) {
    const View* view = views_[i].get();
    if (view && view->kind == wanted.kind && view->owner == wanted.owner &&
        (wanted.kind != ViewKind::Cover || SameRect(view->area, wanted.area))) {
      return i;
    }
  }
  return std::nullopt;
}

std::unique_ptr<View> ViewSet::Open(const Wanted& wanted) const {
  const SDL_Point place = OnDesktop(POINT{wanted.area.left, wanted.area.top});
  const SDL_Point size = SizeOnDesktop(wanted.area);
  SdlWindow window(SDL_CreateWindow(wanted.title.c_str(), place.x, place.y, size.x, size.y,
                                    FlagsFor(wanted.kind, layout_.pixelsPerPoint)));
  if (!window) return nullptr;
  auto view = std::make_unique<View>(
      View{std::move(window), wanted.kind, wanted.owner, wanted.area, wanted.caption});
  view->pixelsPerPoint = layout_.pixelsPerPoint;
  if (wanted.kind == ViewKind::Window) {
    SDL_SetWindowHitTest(view->window.get(), HitTest, view.get());
    HoldSize(view->window.get(), size);
  }
  // Every key reaches the saver, whichever window the desktop would give the keyboard to.
  if (wanted.kind == ViewKind::FullScreen) SDL_SetWindowKeyboardGrab(view->window.get(), SDL_TRUE);
  // SDL starts text input as its video starts, before any window: on Wayland (SDL 2.26) that
  // start reaches no window, and keys type no text until it is started again.
  SDL_StartTextInput();
  return view;
}

// The platform moved or resized its window; a host window the user dragged elsewhere stays
// where it was dragged, as long as the platform's window does not move itself.
void ViewSet::Place(View& view, const Wanted& wanted) const {
  SDL_Window* window = view.window.get();
  if (wanted.area.left != view.area.left || wanted.area.top != view.area.top) {
    const SDL_Point place = OnDesktop(POINT{wanted.area.left, wanted.area.top});
    SDL_SetWindowPosition(window, place.x, place.y);
  }
  if (Width(wanted.area) != Width(view.area) || Height(wanted.area) != Height(view.area)) {
    const SDL_Point size = SizeOnDesktop(wanted.area);
    if (view.kind == ViewKind::Window) HoldSize(window, size);
    SDL_SetWindowSize(window, size.x, size.y);
  }
  if (!SameRect(wanted.area, view.area)) view.needsWholeRedraw = true;
  view.area = wanted.area;
  view.caption = wanted.caption;
  if (wanted.title != SDL_GetWindowTitle(window)) SDL_SetWindowTitle(window, wanted.title.c_str());
}

bool ViewSet::Follow(std::span<const TopLevelWindow> windows) {
  if (!followsWindows_) return true;
  const std::vector<Wanted> wanted = WantedViews(windows);
  std::vector<std::unique_ptr<View>> next(wanted.size());
  std::vector<std::size_t> formerPlaces;
  std::size_t topmostKept = wanted.size();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (const std::optional<std::size_t> former = FindExisting(wanted[i])) {
      next[i] = std::move(views_[*former]);
      Place(*next[i], wanted[i]);
      formerPlaces.push_back(*former);
      topmostKept = std::min(topmostKept, i);
    }
  }
  views_.clear();  // what no window wants any more
  bool complete = true;
  bool restack = !std::is_sorted(formerPlaces.begin(), formerPlaces.end());
  bool newOnTop = false;
  // Bottom first, so that each new host window opens above the ones below it.
  for (std::size_t i = wanted.size(); i-- > 0;) {
    if (next[i]) continue;
    next[i] = Open(wanted[i]);
    complete = complete && next[i] != nullptr;
    if (i == 0) newOnTop = next[0] != nullptr;
    // A new host window opens on top of all others; one that belongs below a kept one needs
    // the stack put right.
    restack = restack || (i > topmostKept && next[i] != nullptr);
  }
  std::erase(next, nullptr);
  views_ = std::move(next);
  if (restack) {
    for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
      SDL_RaiseWindow((*view)->window.get());
    }
  }
  // A new window on top takes the keyboard, as a program's new window does on a desktop.
  if (newOnTop) {
    SDL_RaiseWindow(views_.front()->window.get());
    SDL_SetWindowInputFocus(views_.front()->window.get());
  }
  return complete;
}

View* ViewSet::WithId(Uint32 sdlWindowId) const {
  for (const auto& view : views_) {
    if (view->Id() == sdlWindowId) return view.get();
  }
  return nullptr;
}

View* ViewSet::Showing(POINT point) const {
  for (const auto& view : views_) {
    const RECT& area = view->area;
    if (view->kind != ViewKind::Cover && point.x >= area.left && point.x < area.right &&
        point.y >= area.top && point.y < area.bottom) {
      return view.get();
    }
  }
  return nullptr;
}

SDL_Point ViewSet::OnDesktop(POINT point) const {
  return SDL_Point{layout_.primary.x + point.x / layout_.pixelsPerPoint,
                   layout_.primary.y + point.y / layout_.pixelsPerPoint};
}

// Rounded up, so that a window is never smaller than what it shows.
SDL_Point ViewSet::SizeOnDesktop(const RECT& area) const {
  const int pixels = layout_.pixelsPerPoint;
  return SDL_Point{(Width(area) + pixels - 1) / pixels, (Height(area) + pixels - 1) / pixels};
}

}  // namespace win16
