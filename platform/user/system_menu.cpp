/*
 * Keeps, per window, a private list of system menu commands with their greyed and disabled flags,
 * made when a program first asks for it. GetSystemMenu puts the copy in USER's handle table and
 * returns its handle, through which EnableMenuItem and GetMenuState reach an item. SystemMenuState
 * reads the same entries by window instead of by handle.
 */
#include "user/system_menu.h"

#include "user/user_state.h"

namespace win16 {
namespace {

constexpr UINT kDefaultCommands[] = {SC_RESTORE,  SC_MOVE,  SC_SIZE,    SC_MINIMIZE,
                                     SC_MAXIMIZE, SC_CLOSE, SC_TASKLIST};
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED;

// Scans the table because it is keyed by menu handle, not by window. GetSystemMenu adds a copy
// only when this gives 0, so a window has one at most.
HMENU FindCopy(HWND window) {
  for (const auto& [handle, menu] : User().systemMenus) {
    if (menu->window == window) return handle;
  }
  return 0;
}

}  // namespace

UINT SystemMenuState(HWND window, UINT command) {
  const SystemMenu* menu = User().systemMenus.Find(FindCopy(window));
  if (menu == nullptr) return MF_ENABLED;
  for (const SystemMenuItem& item : menu->items) {
    if (item.command == command) return item.state;
  }
  return MF_ENABLED;
}

void DropSystemMenu(HWND window) {
  HMENU copy = FindCopy(window);
  if (copy != 0) User().systemMenus.Remove(copy);
}

}  // namespace win16

using namespace win16;

HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (LookUpWindow(window) == nullptr) return 0;
  if (revert) {
    // The old handle goes with the copy; the next call without `revert` builds a new one with
    // every command enabled.
    DropSystemMenu(window);
    return 0;
  }
  if (HMENU copy = FindCopy(window); copy != 0) return copy;
  auto menu = std::make_unique<SystemMenu>();
  menu->window = window;
  for (UINT command : kDefaultCommands) menu->items.push_back({command, MF_ENABLED});
  return User().systemMenus.Add(std::move(menu));
}

namespace {

// The item of `handle` named by command `item`, or null.
SystemMenuItem* FindItem(HMENU handle, UINT item, UINT flags) {
  SystemMenu* menu = User().systemMenus.Find(handle);
  if (menu == nullptr || (flags & MF_BYCOMMAND) != MF_BYCOMMAND) return nullptr;
  for (SystemMenuItem& entry : menu->items) {
    if (entry.command == item) return &entry;
  }
  return nullptr;
}

}  // namespace

int EnableMenuItem(HMENU handle, UINT item, UINT flags) {
  SystemMenuItem* entry = FindItem(handle, item, flags);
  if (entry == nullptr) return -1;
  const UINT previous = entry->state;
  // Replaces both bits rather than adding to them: MF_ENABLED, which is 0, clears an item that was
  // greyed.
  entry->state = flags & kStateFlags;
  return static_cast<int>(previous);
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags) {
  const SystemMenuItem* entry = FindItem(handle, item, flags);
  return entry != nullptr ? entry->state : static_cast<UINT>(-1);
}
