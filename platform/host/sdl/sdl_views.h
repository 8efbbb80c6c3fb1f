// The host windows that show the screen. On a desktop each top-level window of the platform
// gets a host window of its own showing its part of the screen, except that a window covering
// the screen (the saver) takes the whole display and everything above it is drawn inside it;
// other displays are then covered black. In a window of its own the whole screen shows in that
// one host window.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/host.h"

namespace win16 {

// The title of a host window whose platform window has no caption.
constexpr const char* kProgramTitle = "Brindlemark";

enum class ViewKind {
  Window,       // one top-level window at its place on the desktop
  FullScreen,   // a window that covers the screen, over the whole primary display
  Cover,        // black, over a display other than the primary one
  WholeScreen,  // the whole screen in one host window, whatever its windows
};

struct SdlWindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowCloser>;

struct SdlRendererCloser {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureCloser {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SdlSurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Where a view's pixels go on a Wayland output of a scale above 1: SDL's window surface there
// has the window's size in the compositor's logical units only, so the area is kept at the
// screen's pixels and a texture of that size takes it to a renderer, which draws at the
// output's pixels.
struct PixelTarget {
  std::unique_ptr<SDL_Renderer, SdlRendererCloser> renderer;
  std::unique_ptr<SDL_Texture, SdlTextureCloser> texture;
  std::unique_ptr<SDL_Surface, SdlSurfaceFreer> pixels;
};

struct View {
  SdlWindow window;
  ViewKind kind;
  HWND owner = 0;  // the platform window shown; 0 for a cover or the whole screen
  RECT area{};     // the screen coordinates shown; a cover's display beside the screen
  RECT caption{};  // window coordinates of the part that moves the host window
  bool needsWholeRedraw = true;
  bool drawn = false;           // has shown the screen at least once
  bool saidUndrawable = false;  // the line that SDL gives it no surface has been written
  int pixelsPerPoint = 1;       // screen pixels to a unit of the window's SDL coordinates
  PixelTarget pixelTarget;      // where pixelsPerPoint is above 1

  POINT Origin() const { return POINT{area.left, area.top}; }
  Uint32 Id() const { return SDL_GetWindowID(window.get()); }
};

// Where the screen sits among the host's displays, in SDL's coordinates of the desktop: the
// screen is the primary display's size, each pixel of it one of the display's. On Wayland those
// coordinates are the compositor's logical units, `pixelsPerPoint` pixels each way on an output
// of that scale; on X they are the pixels.
struct DesktopLayout {
  SDL_Rect primary;
  std::vector<SDL_Rect> others;
  int pixelsPerPoint = 1;
};

class ViewSet {
 public:
  // Views that follow the platform's top-level windows on the desktop.
  explicit ViewSet(DesktopLayout layout);
  // The one view `wholeScreen` that shows everything.
  explicit ViewSet(std::unique_ptr<View> wholeScreen);

  // Brings the views in line with the platform's top-level windows, topmost first. Returns
  // false when a host window could not be made (the platform's window then stays unseen).
  bool Follow(std::span<const TopLevelWindow> windows);

  // Topmost first.
  const std::vector<std::unique_ptr<View>>& Views() const { return views_; }
  View* WithId(Uint32 sdlWindowId) const;
  // The topmost view that shows the screen point `point`.
  View* Showing(POINT point) const;
  // Where the screen point `point` lies on the desktop, for pointer moves that no view shows.
  SDL_Point OnDesktop(POINT point) const;
  // The size of a window that shows `area` of the screen, in the desktop's coordinates.
  SDL_Point SizeOnDesktop(const RECT& area) const;

 private:
  struct Wanted {
    ViewKind kind;
    HWND owner;
    RECT area;
    RECT caption;
    std::string title;
  };
  std::vector<Wanted> WantedViews(std::span<const TopLevelWindow> windows) const;
  std::optional<std::size_t> FindExisting(const Wanted& wanted) const;
  std::unique_ptr<View> Open(const Wanted& wanted) const;
  void Place(View& view, const Wanted& wanted) const;

  bool followsWindows_;
  DesktopLayout layout_;
  RECT screen_{};
  std::vector<std::unique_ptr<View>> views_;
};

}  // namespace win16
