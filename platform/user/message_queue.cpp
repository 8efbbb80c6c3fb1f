#include "user/message_queue.h"

#include <algorithm>

#include "user/input.h"
#include "user/message_loop.h"
#include "user/mouse.h"
#include "user/painting.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/visible_region.h"

namespace win16 {

bool MessageFilter::AcceptsNumber(UINT message) const {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool MessageFilter::Accepts(HWND target, UINT message) const {
  return (window == 0 || target == window) && AcceptsNumber(message);
}

namespace {

bool TakePosted(MSG* message, const MessageFilter& filter, Removal removal) {
  std::deque<MSG>& posted = User().posted;
  auto found = std::ranges::find_if(
      posted, [&](const MSG& queued) { return filter.Accepts(queued.hwnd, queued.message); });
  if (found == posted.end()) return false;
  *message = *found;
  if (removal == Removal::Remove) posted.erase(found);
  return true;
}

bool TakeQuit(MSG* message, const MessageFilter& filter, Removal removal) {
  UserState& user = User();
  if (!user.quitCode || !filter.AcceptsNumber(WM_QUIT)) return false;
  *message = MSG{0, WM_QUIT, *user.quitCode, 0, Ctx().host->Ticks(), user.cursorPos};
  if (removal == Removal::Remove) user.quitCode.reset();
  return true;
}

bool TakePaint(MSG* message, const MessageFilter& filter) {
  if (!filter.AcceptsNumber(WM_PAINT)) return false;
  const HWND window = WindowNeedingPaint(filter.window);
  if (window == 0) return false;
  *message = MSG{window, WM_PAINT, 0, 0, Ctx().host->Ticks(), User().cursorPos};
  return true;
}

// Takes the host's events that have already come, without waiting. Before painting or a timer
// the queue looks for them, so that input comes first even when a timer is due every time the
// queue is read (drawing that takes longer than the timer's interval).
bool TakeWaitingHostEvents() {
  bool any = false;
  while (std::optional<HostEvent> event = Ctx().host->NextEvent(Ctx().host->Ticks())) {
    AcceptHostEvent(*event);
    any = true;
  }
  return any;
}

// In the platform's order of priority.
bool TakeReady(MSG* message, const MessageFilter& filter, Removal removal) {
  PaintPendingDesktop();
  if (User().input.empty()) RefreshCursorShape();
  auto takeInput = [&] { return TakeInputMessage(message, filter, removal); };
  const bool taken = TakePosted(message, filter, removal) || TakeQuit(message, filter, removal) ||
                     takeInput() || (TakeWaitingHostEvents() && takeInput()) ||
                     TakePaint(message, filter) || TakeTimerMessage(message, filter, removal);
  if (taken && removal == Removal::Remove) {
    User().messageTime = message->time;
    User().messagePos = message->pt;
  }
  return taken;
}

// Waits for the host until something is ready: an input event, or the earliest timer's due time.
void Get(MSG* message, const MessageFilter& filter) {
  while (!TakeReady(message, filter, Removal::Remove)) {
    if (std::optional<HostEvent> event = Ctx().host->NextEvent(EarliestTimerDue())) {
      AcceptHostEvent(*event);
    }
  }
}

}  // namespace

void DropPostedMessages(HWND window) {
  std::erase_if(User().posted, [window](const MSG& queued) { return queued.hwnd == window; });
}

bool GetMessageFiltered(MSG* message, int filterCode) {
  for (;;) {
    Get(message, MessageFilter{});
    if (message->message == WM_QUIT) return false;
    if (!CallMsgFilter(message, filterCode)) return true;
  }
}

}  // namespace win16

using namespace win16;

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  if (message == nullptr) return FALSE;
  Get(message, MessageFilter{window, first, last});
  return message->message == WM_QUIT ? FALSE : TRUE;
}

// Looks at the host without waiting (as every read of the queue does), so that a loop of
// PeekMessage still sees input.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  if (message == nullptr) return FALSE;
  const MessageFilter filter{window, first, last};
  const Removal removal = (remove & PM_REMOVE) ? Removal::Remove : Removal::Keep;
  return TakeReady(message, filter, removal) ? TRUE : FALSE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != 0 && LookUpWindow(window) == nullptr) return FALSE;
  User().posted.push_back(
      MSG{window, message, wParam, lParam, Ctx().host->Ticks(), User().cursorPos});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  User().quitCode = static_cast<WPARAM>(exitCode);
}

DWORD GetMessageTime() {
  return User().messageTime;
}

DWORD GetMessagePos() {
  const POINT pos = User().messagePos;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y)));
}
