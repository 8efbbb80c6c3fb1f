// What GDI tells USER about the system palette.
#pragma once

#include "win16/types.h"

namespace win16 {

// A realisation through a context of `changer` (0 for a screen context) changed the system
// palette: every top-level window is sent WM_PALETTECHANGED with `changer`.
void SystemPaletteChanged(HWND changer);

}  // namespace win16
