// The dialog manager's keyboard: Tab and Shift+Tab over the tab stops, the arrow keys within a
// group, Enter for the default button and Escape for Cancel, unless the control with the focus
// asks for those keys itself (WM_GETDLGCODE).
#include <vector>

#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_tab_order.h"
#include "user/dialogs/dialog_window.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

struct DialogChildren {
  std::vector<HWND> windows;
  std::vector<TabOrderItem> items;

  explicit DialogChildren(HWND dialog) : windows(ChildWindows(dialog)) {
    for (HWND child : windows) {
      const DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
      items.push_back(TabOrderItem{
          .tabStop = (style & WS_TABSTOP) != 0,
          .group = (style & WS_GROUP) != 0,
          // By the control's own style: a dialog still hidden has its tab stops all the same.
          .reachable = (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0,
      });
    }
  }
  int IndexOf(HWND window) const {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (windows[i] == window) return static_cast<int>(i);
    }
    return kNoItem;
  }
  HWND At(int index) const { return index == kNoItem ? 0 : windows[index]; }
};

// The child of `dialog` that holds `window` (a control may have windows of its own).
HWND ControlOf(HWND dialog, HWND window) {
  while (window != 0 && GetParent(window) != dialog) window = GetParent(window);
  return window;
}

void MoveInGroup(HWND dialog, HWND control, Walk walk) {
  const DialogChildren children(dialog);
  const int from = children.IndexOf(control);
  if (from == kNoItem) return;
  const HWND target = children.At(NextInGroup(children.items, from, walk));
  if (target != 0 && target != control) DialogSetFocus(target);
}

void PressButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

// Enter: the focused push button, else the dialog's default button, else IDOK. A disabled
// default button takes no Enter.
void PressDefault(HWND dialog, HWND control, LRESULT code) {
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    return PressButton(dialog, GetDlgCtrlID(control));
  }
  const LONG defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  const int id = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
  const HWND button = GetDlgItem(dialog, id);
  if (button != 0 && !IsWindowEnabled(button)) return;
  PressButton(dialog, id);
}

void PressCancel(HWND dialog) {
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel != 0 && !IsWindowEnabled(cancel)) return;
  PressButton(dialog, IDCANCEL);
}

// Whether the dialog manager takes this key-down itself.
bool HandleKey(HWND dialog, HWND control, WORD key) {
  const LRESULT code = control != 0 ? SendMessage(control, WM_GETDLGCODE, 0, 0) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const HWND next = GetNextDlgTabItem(dialog, control, shift);
      if (next != 0) DialogSetFocus(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      if (control != 0) {
        MoveInGroup(dialog, control,
                    key == VK_LEFT || key == VK_UP ? Walk::Backward : Walk::Forward);
      }
      return true;
    case VK_RETURN:
      PressDefault(dialog, control, code);
      return true;
    case VK_ESCAPE:
      PressCancel(dialog);
      return true;
    default:
      return false;
  }
}

}  // namespace

}  // namespace win16

using namespace win16;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const DialogChildren children(dialog);
  const int from = children.IndexOf(ControlOf(dialog, control));
  return children.At(NextTabStop(children.items, from, previous ? Walk::Backward : Walk::Forward));
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (message == nullptr || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (message->message == WM_KEYDOWN) {
    const HWND control = ControlOf(dialog, message->hwnd);
    if (HandleKey(dialog, control, message->wParam)) return TRUE;
  }
  TranslateMessage(message);
  DispatchMessage(message);
  return TRUE;
}
