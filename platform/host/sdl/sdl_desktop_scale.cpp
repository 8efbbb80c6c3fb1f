#include "host/sdl/sdl_desktop_scale.h"

#include "host/backends.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace win16 {
namespace {

constexpr int kBaseDpi = 96;

std::optional<int> WholeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value <= 0) return std::nullopt;
  return static_cast<int>(value + 0.5);
}

// The value of `name` in an X resource database's text ("Xft.dpi:\t192\n...").
std::optional<std::string_view> Resource(std::string_view database, std::string_view name) {
  while (!database.empty()) {
    const std::size_t end = std::min(database.find('\n'), database.size());
    const std::string_view line = database.substr(0, end);
    database.remove_prefix(std::min(end + 1, database.size()));
    if (line.starts_with(name) && line.substr(name.size()).starts_with(':')) {
      return line.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

// Xft.dpi as the X server's resource database (the RESOURCE_MANAGER property, which xrdb and
// the desktops set) holds it. SDL loads Xlib itself; its calls are reached through it.
std::optional<int> XftDpi() {
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return std::nullopt;
  using Open = void* (*)(const char*);
  using Resources = char* (*)(void*);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(SDL_LoadFunction(xlib, "XOpenDisplay"));
  auto resources = reinterpret_cast<Resources>(SDL_LoadFunction(xlib, "XResourceManagerString"));
  auto close = reinterpret_cast<Close>(SDL_LoadFunction(xlib, "XCloseDisplay"));
  std::optional<int> dpi;
  void* display =
      open != nullptr && resources != nullptr && close != nullptr ? open(nullptr) : nullptr;
  if (display != nullptr) {
    if (const char* database = resources(display)) {
      if (const auto value = Resource(database, "Xft.dpi")) dpi = WholeNumber(*value);
    }
    close(display);
  }
  SDL_UnloadObject(xlib);
  return dpi;
}

}  // namespace

int DesktopScale() {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return 1;
  std::optional<int> scale;
  if (const char* gdk = std::getenv("GDK_SCALE")) scale = WholeNumber(gdk);
  if (!scale) {
    const std::optional<int> dpi = XftDpi();
    if (dpi) scale = (*dpi + kBaseDpi / 2) / kBaseDpi;
  }
  return std::clamp(scale.value_or(1), 1, kLargestScale);
}

}  // namespace win16
