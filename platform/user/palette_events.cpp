/*
 * Judges the palette foreground by the active window, so nothing takes it while none is active,
 * and sends palette changes synchronously.
 */
#include "user/palette_events.h"

#include "user/window_tree.h"
#include "win16/windows.h"

namespace win16 {

bool TakesPaletteForeground(HWND window) {
  const HWND active = GetActiveWindow();
  return active != 0 && (window == active || IsChild(active, window));
}

void SystemPaletteChanged(HWND changer) {
  for (HWND window : TopLevelWindows()) SendMessage(window, WM_PALETTECHANGED, changer, 0);
}

}  // namespace win16
