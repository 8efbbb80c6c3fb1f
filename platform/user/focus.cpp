/*
 * Keeps one focus window and one capture window in UserState, and announces focus changes with
 * WM_KILLFOCUS and WM_SETFOCUS. Handlers may destroy windows on the way, so SetFocus checks its
 * target again after the activation and after WM_KILLFOCUS.
 */
#include "user/focus.h"

#include "user/activation.h"
#include "user/user_state.h"
#include "user/window_tree.h"

namespace win16 {

void MoveFocusAndCaptureOut(HWND handle) {
  UserState& user = User();
  if (IsSelfOrDescendant(handle, user.capture)) user.capture = 0;
  const Window* window = LookUpWindow(handle);
  if (window->IsChild() && IsSelfOrDescendant(handle, user.focus)) SetFocus(window->parent);
}

}  // namespace win16

using namespace win16;

// Focusing a window in an inactive top-level window activates that first.
HWND SetFocus(HWND window) {
  UserState& user = User();
  const HWND previous = user.focus;
  if (window != 0) {
    const HWND top = TopLevelAncestor(window);
    if (top == 0 || window == user.desktop) return 0;
    if (top != user.active && !ActivateWindow(top, WA_ACTIVE)) return 0;
    if (!IsWindow(window)) return 0;
  }
  // Read again, because the activation above may have moved the focus; `previous` keeps the value
  // from before it for the caller.
  const HWND losing = user.focus;
  if (losing == window) return previous;
  if (losing != 0) SendMessage(losing, WM_KILLFOCUS, window, 0);
  if (window != 0 && !IsWindow(window)) return previous;
  // Changed only after WM_KILLFOCUS, whose handler therefore still sees the old window in
  // GetFocus.
  user.focus = window;
  if (window != 0) SendMessage(window, WM_SETFOCUS, losing, 0);
  return previous;
}

HWND GetFocus() {
  return User().focus;
}

HWND SetCapture(HWND window) {
  const HWND previous = User().capture;
  if (IsWindow(window)) User().capture = window;
  return previous;
}

void ReleaseCapture() {
  User().capture = 0;
}

HWND GetCapture() {
  return User().capture;
}
