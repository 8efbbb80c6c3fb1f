// USER's answers to what GDI asks about windows and the system palette (gdi/window_hooks.h).
#pragma once

#include "win16/types.h"

namespace win16 {

// Whether a palette realised through a context of `window` takes the foreground: the window is
// the active window or one of its children.
bool TakesPaletteForeground(HWND window);

// A realisation through a context of `changer` (0 for a screen context) changed the system
// palette: every top-level window is sent WM_PALETTECHANGED with `changer`.
void SystemPaletteChanged(HWND changer);

}  // namespace win16
