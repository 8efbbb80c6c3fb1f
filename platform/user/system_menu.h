// A window's own changeable copy of the system menu. The platform draws no menus; what it
// keeps is which commands the window has greyed or disabled.
#pragma once

#include <vector>

#include "win16/user.h"

namespace win16 {

struct SystemMenuItem {
  UINT command;
  UINT state;  // MF_GRAYED and MF_DISABLED
};

struct SystemMenu {
  HWND window = 0;
  std::vector<SystemMenuItem> items;
};

// The state of `command` in the window's system menu: MF_ENABLED when it has no copy of its own.
UINT SystemMenuState(HWND window, UINT command);
// Drops the window's copy, when it has one; called as the window goes.
void DropSystemMenu(HWND window);

}  // namespace win16
