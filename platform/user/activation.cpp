/*
 * Moves the activation between top-level windows and keeps the shared active, lastActive,
 * programActive and focus values in step with the messages sent. A change inside the program runs
 * through Activate: the old window is told first and may veto, then the state is written, then the
 * new window is raised and told. ProgramDeactivated and ProgramActivated handle a switch to or
 * from another program, with lastActive remembering which window to bring back.
 */
#include "user/activation.h"

#include "user/layout_changes.h"
#include "user/user_state.h"
#include "user/visible_region.h"
#include "user/window_geometry.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

// Whether a 0 answer to WM_NCACTIVATE stops the change. With Ignored the window is still asked,
// but the change goes ahead.
enum class Refusal : BYTE { Allowed, Ignored };

void SendToTopLevelWindows(UINT message, WPARAM wParam) {
  for (HWND window : TopLevelWindows()) SendMessage(window, message, wParam, 0);
}

void SetProgramActive(bool active) {
  // Repeated calls send nothing, and the flag is written before the messages go out, so a handler
  // already sees the new value.
  if (User().programActive == active) return;
  User().programActive = active;
  SendToTopLevelWindows(WM_ACTIVATEAPP, active ? TRUE : FALSE);
}

// Raises a window and marks what the raise uncovered of it for painting.
void Raise(HWND window) {
  // This must be measured before BringToTop, as the difference is what other windows hid. If the
  // right 30 of 100 columns were covered, just those 30 are invalidated.
  const RectRegion before = VisibleRegion(window, DrawArea::Footprint);
  BringToTop(window);
  RectRegion uncovered = VisibleRegion(window, DrawArea::Footprint);
  uncovered.Subtract(before);
  InvalidateScreenArea(window, uncovered, true);
  WindowLayoutChanged();
}

// Tells the active window that it loses the activation; false when it refuses and may.
bool Deactivate(HWND window, HWND next, Refusal refusal) {
  // With no window active, or one already destroyed, there is nobody to refuse.
  if (!IsWindow(window)) return true;
  const bool agreed = SendMessage(window, WM_NCACTIVATE, FALSE, 0) != 0;
  if (!agreed && refusal == Refusal::Allowed) return false;
  SendMessage(window, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, 0));
  return true;
}

// The window is about to get the palette focus, then the active caption and the activation.
void SendActivation(HWND window, HWND previous, WPARAM how) {
  SendMessage(window, WM_QUERYNEWPALETTE, 0, 0);
  SendMessage(window, WM_NCACTIVATE, TRUE, 0);
  SendMessage(window, WM_ACTIVATE, how, MAKELPARAM(previous, 0));
}

void LoseFocus() {
  const HWND focus = User().focus;
  if (focus == 0) return;
  // Cleared before the message, so a WM_KILLFOCUS handler finds no focus window.
  User().focus = 0;
  SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

bool Activate(HWND window, WPARAM how, Refusal refusal) {
  UserState& user = User();
  const HWND previous = user.active;
  if (window == previous) return true;
  if (!Deactivate(previous, window, refusal)) return false;
  // Written once the old window has agreed, and before the new one hears of it, so a refusal
  // leaves the state untouched.
  user.active = window;
  if (window == 0) {
    LoseFocus();
    SetProgramActive(false);
    return true;
  }
  user.lastActive = window;
  SetProgramActive(true);
  Raise(window);
  SendActivation(window, previous, how);
  return true;
}

bool CanTakeActivation(HWND handle, HWND leaving) {
  const Window* window = LookUpWindow(handle);
  return window != nullptr && handle != leaving && !window->destroying && window->Visible() &&
         window->Enabled() && !IsSelfOrDescendant(leaving, handle);
}

}  // namespace

bool ActivateWindow(HWND window, WPARAM how) {
  return Activate(window, how, Refusal::Allowed);
}

void ActivateOtherThan(HWND leaving) {
  if (User().active != leaving) return;
  HWND next = 0;
  const Window* window = LookUpWindow(leaving);
  // The owner comes first, so closing an owned window returns to the one it belongs to. If neither
  // it nor another top-level window qualifies, next stays 0 and Activate clears the activation.
  if (window != nullptr && CanTakeActivation(window->owner, leaving)) {
    next = window->owner;
  } else {
    for (HWND candidate : TopLevelWindows()) {
      if (CanTakeActivation(candidate, leaving)) {
        next = candidate;
        break;
      }
    }
  }
  Activate(next, WA_ACTIVE, Refusal::Ignored);
}

// Another program takes the activation. The active window may refuse to let it go, and then
// stays active (the saver's window does, so that nothing shows above it).
void ProgramDeactivated() {
  UserState& user = User();
  if (!user.programActive) return;
  // Sent before the window is asked, so WM_ACTIVATEAPP goes out even when the window then refuses.
  SetProgramActive(false);
  const HWND active = user.active;
  if (active == 0 || !Deactivate(active, 0, Refusal::Allowed)) return;
  user.active = 0;
  user.lastActive = active;
  LoseFocus();
}

void ProgramActivated() {
  UserState& user = User();
  if (user.programActive) return;
  SetProgramActive(true);
  // The active window is still set here when it refused to let go; otherwise lastActive names the
  // one to restore. If that one is gone, hidden or disabled, the program becomes active without an
  // active window.
  const HWND window = user.active != 0 ? user.active : user.lastActive;
  if (!CanTakeActivation(window, 0)) return;
  user.active = window;
  Raise(window);
  SendActivation(window, 0, WA_ACTIVE);
}

std::optional<RECT> ActiveChildRect(WORD id) {
  const Window* active = LookUpWindow(User().active);
  if (active == nullptr) return std::nullopt;
  for (HWND handle : active->children) {
    const Window* child = LookUpWindow(handle);
    if (child->id == id) return WindowScreenRect(*child);
  }
  return std::nullopt;
}

}  // namespace win16

using namespace win16;

HWND GetActiveWindow() {
  return User().active;
}

HWND SetActiveWindow(HWND window) {
  const HWND previous = User().active;
  const Window* found = LookUpWindow(window);
  if (found == nullptr || found->IsChild() || window == User().desktop) return 0;
  ActivateWindow(window, WA_ACTIVE);
  return previous;
}
