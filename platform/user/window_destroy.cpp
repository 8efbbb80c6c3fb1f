/*
 * Destroys a window with everything inside it and the windows it owns: focus, capture and
 * activation move away, the messages go out, and each handle is freed. The subtree is listed and
 * marked as destroying at the start, so a handler that calls DestroyWindow on one of its windows
 * gets FALSE and nothing is freed twice.
 */
#include "user/activation.h"
#include "user/focus.h"
#include "user/layout_changes.h"
#include "user/message_queue.h"
#include "user/system_menu.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/visible_region.h"
#include "user/window_tree.h"

using namespace win16;

namespace {

void DestroyOwnedWindows(HWND owner) {
  // Walks a copy, since each destruction takes entries out of the real list. A window gone before
  // its turn fails the lookup.
  for (HWND handle : TopLevelWindows()) {
    const Window* window = LookUpWindow(handle);
    if (window != nullptr && window->owner == owner && !window->destroying) DestroyWindow(handle);
  }
}

void Free(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  KillWindowTimers(handle);
  DropPostedMessages(handle);
  DropSystemMenu(handle);
  UserState& user = User();
  if (user.focus == handle) user.focus = 0;
  if (user.lastActive == handle) user.lastActive = 0;
  if (user.active == handle) user.active = 0;
  // Unlinking reads the record to find its list, so it comes before Remove.
  UnlinkWindow(*window);
  user.windows.Remove(handle);
}

}  // namespace

// The owned windows go first; then WM_DESTROY reaches the window and its children, parents
// before children, and WM_NCDESTROY children before parents, the window's own last.
BOOL DestroyWindow(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || window->destroying || handle == User().desktop) return FALSE;
  const std::vector<HWND> doomed = SelfAndDescendants(handle);
  for (HWND each : doomed) LiveWindow(each).destroying = true;
  if (!window->IsChild()) DestroyOwnedWindows(handle);

  // Taken before WS_VISIBLE is cleared, while the window still covers its area.
  const RectRegion uncovered = VisibleRegion(handle, DrawArea::Footprint);
  MoveFocusAndCaptureOut(handle);
  if (Window* going = LookUpWindow(handle)) going->style &= ~WS_VISIBLE;
  ActivateOtherThan(handle);

  for (HWND each : doomed) SendMessage(each, WM_DESTROY, 0, 0);
  // Children are freed before their parent, because UnlinkWindow reaches a child's list through
  // the parent.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    SendMessage(*it, WM_NCDESTROY, 0, 0);
    Free(*it);
  }
  ExposeScreenRegion(uncovered);
  WindowLayoutChanged();
  return TRUE;
}
