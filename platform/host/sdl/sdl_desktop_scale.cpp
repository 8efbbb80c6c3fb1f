#include "host/sdl/sdl_desktop_scale.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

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

}  // namespace

int DesktopScale() {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return 1;
  return XDesktopScale(std::getenv("GDK_SCALE"), XResources());
}

}  // namespace win16
