// What GDI asks of the window manager above it. GDI knows a display context's window only as a
// handle; USER fills these in when it starts, so GDI never calls up into USER.
#pragma once

#include "win16/types.h"

namespace win16 {

struct WindowHooks {
  // Whether a palette realised through a context of `window` takes the foreground: `window` is
  // the active window or one of its children.
  bool (*takesPaletteForeground)(HWND window) = [](HWND) { return true; };
  // A realisation through a context of `changer` (0 for a screen context) changed the system
  // palette.
  void (*systemPaletteChanged)(HWND changer) = [](HWND) {};
};

}  // namespace win16
