/*
 * Shows, hides, enables and disables windows by changing the WS_VISIBLE and WS_DISABLED style
 * bits, and answers questions about them. ShowWindow sends WM_SHOWWINDOW before the bit changes
 * and leaves the change to Show or Hide, whereas EnableWindow changes its bit first and sends
 * WM_ENABLE afterwards.
 */
#include "user/activation.h"
#include "user/focus.h"
#include "user/layout_changes.h"
#include "user/painting.h"
#include "user/user_state.h"
#include "user/visible_region.h"
#include "user/window_tree.h"

using namespace win16;

namespace {

// SW_HIDE would also answer true, so callers ask only when showing.
bool Activates(int command) {
  return command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
         command != SW_MINIMIZE;
}

void Show(HWND handle, int command) {
  Window& window = LiveWindow(handle);
  window.style |= WS_VISIBLE;
  InvalidateWindowTree(handle);
  if (!window.IsChild() && Activates(command)) ActivateWindow(handle, WA_ACTIVE);
}

// What the window covered is painted by what lies beneath; focus, capture and the activation
// leave it.
void Hide(HWND handle) {
  // Taken while the window still counts as visible, since this is the area to repaint after it is
  // hidden.
  const RectRegion uncovered = VisibleRegion(handle, DrawArea::Footprint);
  LiveWindow(handle).style &= ~WS_VISIBLE;
  DiscardUpdates(handle);
  MoveFocusAndCaptureOut(handle);
  ExposeScreenRegion(uncovered);
  ActivateOtherThan(handle);
}

}  // namespace

// Returns whether the window was visible before.
BOOL ShowWindow(HWND handle, int command) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr || handle == User().desktop) return FALSE;
  const bool wasVisible = window->Visible();
  const bool show = command != SW_HIDE;
  // No change means no message and no repaint, but showing a visible top-level window again still
  // activates it.
  if (show == wasVisible) {
    if (show && !window->IsChild() && Activates(command)) ActivateWindow(handle, WA_ACTIVE);
    return wasVisible;
  }
  SendMessage(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // The handler may have destroyed the window, and Show and Hide need a living one.
  if (LookUpWindow(handle) == nullptr) return wasVisible;
  if (show) {
    Show(handle, command);
  } else {
    Hide(handle);
  }
  WindowLayoutChanged();
  return wasVisible;
}

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return FALSE;
  const bool wasDisabled = !window->Enabled();
  // Enabling an enabled window compares false with false and returns without WM_ENABLE. The `!`
  // makes any nonzero `enable` count alike.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    UserState& user = User();
    // Capture or focus may sit on a child of the disabled window, so the whole subtree is tested.
    if (IsSelfOrDescendant(handle, user.capture)) user.capture = 0;
    if (IsSelfOrDescendant(handle, user.focus)) SetFocus(0);
  }
  SendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

// A child is visible only if its parents up to the top level are too; owners do not count. A stale
// handle skips the loop, and the last lookup turns that into FALSE.
BOOL IsWindowVisible(HWND handle) {
  for (const Window* window = LookUpWindow(handle); window != nullptr;
       window = window->IsChild() ? LookUpWindow(window->parent) : nullptr) {
    if (!window->Visible()) return FALSE;
  }
  return LookUpWindow(handle) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
  const Window* window = LookUpWindow(handle);
  return window != nullptr && window->Enabled() ? TRUE : FALSE;
}
