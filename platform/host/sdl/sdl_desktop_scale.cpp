#include "host/sdl/sdl_desktop_scale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/backends.h"
#include "host/desktop_scale.h"

namespace win16 {
namespace {

// The X server's resource database (the RESOURCE_MANAGER property, which xrdb and the desktops
// set); empty where there is none. SDL loads Xlib itself; its calls are reached through it.
std::string XResources() {
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return "";
  using Open = void* (*)(const char*);
  using Resources = char* (*)(void*);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(SDL_LoadFunction(xlib, "XOpenDisplay"));
  auto resources = reinterpret_cast<Resources>(SDL_LoadFunction(xlib, "XResourceManagerString"));
  auto close = reinterpret_cast<Close>(SDL_LoadFunction(xlib, "XCloseDisplay"));
  std::string database;
  void* display =
      open != nullptr && resources != nullptr && close != nullptr ? open(nullptr) : nullptr;
  if (display != nullptr) {
    if (const char* text = resources(display)) database = text;
    close(display);
  }
  SDL_UnloadObject(xlib);
  return database;
}

bool OnDriver(const char* name) {
  return SDL_strcmp(SDL_GetCurrentVideoDriver(), name) == 0;
}

// SDL 2.26 on Wayland gives the output's bounds in the compositor's logical units and lists
// the output's own mode, in pixels, first (the largest).
int OutputScale() {
  SDL_Rect bounds;
  SDL_DisplayMode native;
  if (SDL_GetDisplayBounds(0, &bounds) != 0 || SDL_GetDisplayMode(0, 0, &native) != 0 ||
      bounds.w <= 0) {
    return 1;
  }
  return std::clamp((native.w + bounds.w / 2) / bounds.w, 1, kLargestScale);
}

}  // namespace

int DesktopScale() {
  if (OnDriver("x11")) return XDesktopScale(std::getenv("GDK_SCALE"), XResources());
  if (OnDriver("wayland")) return OutputScale();
  return 1;
}

int PixelsPerPoint() {
  return OnDriver("wayland") ? OutputScale() : 1;
}

}  // namespace win16
