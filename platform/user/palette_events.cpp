#include "user/palette_events.h"

#include "user/window_tree.h"
#include "win16/windows.h"

namespace win16 {

void SystemPaletteChanged(HWND changer) {
  for (HWND window : TopLevelWindows()) SendMessage(window, WM_PALETTECHANGED, changer, 0);
}

}  // namespace win16
