#include "user/mouse.h"

#include <cstdlib>

#include "user/activation.h"
#include "user/keyboard.h"
#include "user/window_geometry.h"
#include "user/window_tree.h"
#include "win16/windows.h"

namespace win16 {
namespace {

constexpr DWORD kDoubleClickTime = 500;

WORD ButtonKey(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return VK_LBUTTON;
    case MouseButton::Right:
      return VK_RBUTTON;
    case MouseButton::Middle:
      return VK_MBUTTON;
  }
  return VK_LBUTTON;
}

// The client-area message of an event: WM_MOUSEMOVE, or the button's down, up or double-click.
UINT ClientMessage(const PendingInput& input, bool doubleClick) {
  if (input.kind == PendingInput::Kind::MouseMove) return WM_MOUSEMOVE;
  // Each button's messages come as down, up, double-click from its base number.
  static constexpr UINT kBase[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  const UINT base = kBase[static_cast<int>(input.button)];
  return doubleClick ? base + 2 : (input.down ? base : base + 1);
}

UINT NonClientMessage(UINT clientMessage) {
  return clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
}

WPARAM KeyFlags() {
  WPARAM flags = 0;
  if (KeyHeld(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (KeyHeld(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (KeyHeld(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (KeyHeld(VK_SHIFT)) flags |= MK_SHIFT;
  if (KeyHeld(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// A second press of the same button on the same window, soon enough and near enough.
bool CompletesDoubleClick(const PendingInput& input, HWND target) {
  const ClickRecord& last = User().lastClick;
  return last.valid && last.window == target && last.button == input.button &&
         input.time - last.time <= kDoubleClickTime &&
         std::abs(input.point.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
         std::abs(input.point.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

// Whether this press is the second of a double-click, remembering it as the first of the next
// pair when it is not. Without CS_DBLCLKS a client-area press never is.
bool TakeDoubleClick(const PendingInput& input, HWND target, bool classAllows) {
  if (input.kind != PendingInput::Kind::Button || !input.down) return false;
  const bool doubleClick = classAllows && CompletesDoubleClick(input, target);
  User().lastClick = doubleClick ? ClickRecord{}
                                 : ClickRecord{target, input.button, input.point, input.time, true};
  return doubleClick;
}

bool OwnedBy(const Window& window, HWND owner) {
  for (const Window* up = LookUpWindow(window.owner); up != nullptr; up = LookUpWindow(up->owner)) {
    if (up->handle == owner) return true;
  }
  return false;
}

// A press on a disabled window (the owner of a modal dialog) brings its enabled popup forward.
void ActivateEnabledPopupOf(HWND owner) {
  for (HWND handle : User().topLevel) {
    const Window* window = LookUpWindow(handle);
    if (window->Visible() && window->Enabled() && OwnedBy(*window, owner)) {
      ActivateWindow(handle, WA_CLICKACTIVE);
      return;
    }
  }
}

// A press on a window whose top-level window is not active activates it unless the window
// answers otherwise. True when the press is to be eaten.
bool ActivateOnPress(HWND target, LRESULT hit, UINT clientMessage) {
  const HWND top = TopLevelAncestor(target);
  if (top == 0 || top == User().active) return false;
  const LRESULT answer =
      SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(hit), clientMessage));
  if (answer != MA_NOACTIVATE) ActivateWindow(top, WA_CLICKACTIVE);
  return answer == MA_ACTIVATEANDEAT;
}

// Asks the window under the cursor for the cursor's shape; the desktop shows the arrow.
void AskForCursor(HWND target, LRESULT hit, UINT mouseMessage) {
  UserState& user = User();
  user.cursorWindow = target;
  if (target == user.desktop) {
    SetCursor(user.arrowCursor);
    return;
  }
  SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), mouseMessage));
}

}  // namespace

void RefreshCursorShape() {
  UserState& user = User();
  if (!user.cursorWindowStale) return;
  user.cursorWindowStale = false;
  if (LookUpWindow(user.capture) != nullptr) return;
  const HWND target = WindowFromPoint(user.cursorPos);
  if (target == user.cursorWindow) return;
  if (target == user.desktop || !IsWindowEnabled(target)) {
    AskForCursor(target, HTERROR, WM_MOUSEMOVE);
    return;
  }
  const POINT point = user.cursorPos;
  const LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  if (IsWindow(target)) AskForCursor(target, hit, WM_MOUSEMOVE);
}

bool MakeMouseMessage(const PendingInput& input, InputMessage* made) {
  if (input.kind == PendingInput::Kind::Button) SetKeyHeld(ButtonKey(input.button), input.down);
  const POINT point = input.point;
  const UINT plain = ClientMessage(input, false);

  HWND target = LookUpWindow(User().capture) != nullptr ? User().capture : 0;
  LRESULT hit = HTCLIENT;
  if (target == 0) {
    target = WindowFromPoint(point);
    const bool pressed = input.kind == PendingInput::Kind::Button && input.down;
    // The desktop and disabled windows take no mouse input.
    if (target == User().desktop || !IsWindowEnabled(target)) {
      AskForCursor(target, HTERROR, plain);
      if (pressed && target != User().desktop) ActivateEnabledPopupOf(target);
      return false;
    }
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    const bool eaten = pressed && ActivateOnPress(target, hit, plain);
    if (LookUpWindow(target) == nullptr) return false;
    AskForCursor(target, hit, plain);
    if (eaten || LookUpWindow(target) == nullptr) return false;
  }

  const Window* window = LookUpWindow(target);
  const bool client = hit == HTCLIENT;
  const bool classAllows = !client || (window->windowClass->style & CS_DBLCLKS);
  const UINT message = ClientMessage(input, TakeDoubleClick(input, target, classAllows));
  if (client) {
    const RECT area = ClientScreenRect(*window);
    made->message = MSG{
        target,
        message,
        KeyFlags(),
        MAKELPARAM(static_cast<WORD>(point.x - area.left), static_cast<WORD>(point.y - area.top)),
        input.time,
        point};
  } else {
    made->message = MSG{target,
                        NonClientMessage(message),
                        static_cast<WPARAM>(hit),
                        MAKELPARAM(point.x, point.y),
                        input.time,
                        point};
  }
  made->character = 0;
  return true;
}

}  // namespace win16

using namespace win16;

// The deepest visible window under the point; a disabled child gives its parent.
HWND WindowFromPoint(POINT point) {
  HWND found = 0;
  for (HWND handle : User().topLevel) {
    const Window* window = LookUpWindow(handle);
    if (window->Visible() && RectContains(WindowScreenRect(*window), point)) {
      found = handle;
      break;
    }
  }
  if (found == 0) return User().desktop;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const Window* window = LookUpWindow(found);
    if (!RectContains(ClientScreenRect(*window), point)) break;
    for (HWND child : window->children) {
      const Window* candidate = LookUpWindow(child);
      if (candidate->Visible() && RectContains(WindowScreenRect(*candidate), point)) {
        deeper = candidate->Enabled();
        if (deeper) found = child;
        break;
      }
    }
  }
  return found;
}
