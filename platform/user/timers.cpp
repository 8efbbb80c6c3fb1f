#include "user/timers.h"

#include <algorithm>

#include "user/user_state.h"

namespace win16 {
namespace {

// The platform's clock ticks every 55 ms; no timer can come sooner.
constexpr UINT kShortestInterval = 55;

// Tick counts wrap at 2^32: compare them by their distance.
bool Reached(DWORD now, DWORD due) {
  return static_cast<std::int32_t>(now - due) >= 0;
}

UINT EffectiveInterval(UINT interval) {
  return interval == 0 ? kShortestInterval : interval;
}

Timer* FindTimer(HWND window, UINT id) {
  auto found = std::ranges::find_if(
      User().timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
  return found == User().timers.end() ? nullptr : &*found;
}

// Marks every timer that has come due; one that came due several times while the program was
// busy is still one pending expiry, and keeps its rhythm.
void CatchUp(DWORD now) {
  for (Timer& timer : User().timers) {
    if (!Reached(now, timer.due)) continue;
    timer.ready = true;
    const DWORD periods = (now - timer.due) / timer.interval + 1;
    timer.due += periods * timer.interval;
  }
}

UINT NewWindowlessId() {
  UserState& user = User();
  while (user.nextWindowlessTimerId == 0 || FindTimer(0, user.nextWindowlessTimerId) != nullptr) {
    ++user.nextWindowlessTimerId;
  }
  return user.nextWindowlessTimerId++;
}

}  // namespace

std::optional<DWORD> EarliestTimerDue() {
  std::optional<DWORD> earliest;
  for (const Timer& timer : User().timers) {
    if (!earliest || static_cast<std::int32_t>(timer.due - *earliest) < 0) {
      earliest = timer.due;
    }
  }
  return earliest;
}

bool TakeTimerMessage(MSG* message, const MessageFilter& filter, Removal removal) {
  const DWORD now = Ctx().host->Ticks();
  CatchUp(now);
  for (Timer& timer : User().timers) {
    if (!timer.ready || !filter.Accepts(timer.window, WM_TIMER)) continue;
    *message = MSG{timer.window,
                   WM_TIMER,
                   static_cast<WPARAM>(timer.id),
                   timer.procedure != nullptr ? 1 : 0,
                   now,
                   User().cursorPos};
    if (removal == Removal::Remove) timer.ready = false;
    return true;
  }
  return false;
}

void CallTimerProcedure(const MSG& message) {
  const Timer* timer = FindTimer(message.hwnd, message.wParam);
  if (timer == nullptr || timer->procedure == nullptr) return;
  timer->procedure(message.hwnd, WM_TIMER, message.wParam, message.time);
}

void KillWindowTimers(HWND window) {
  std::erase_if(User().timers, [window](const Timer& timer) { return timer.window == window; });
}

}  // namespace win16

using namespace win16;

// With a window the timer is known by the window and `id`, and the result is `id`; without one
// the platform picks the id and returns it.
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure) {
  if (Ctx().faults.Hit(Fault::SetTimer)) return 0;
  if (window != 0 && LookUpWindow(window) == nullptr) return 0;
  if (window == 0 && procedure == nullptr) return 0;
  const UINT interval = EffectiveInterval(milliseconds);
  const DWORD due = Ctx().host->Ticks() + interval;
  if (window != 0) {
    if (Timer* existing = FindTimer(window, id)) {
      *existing = Timer{window, id, interval, due, false, procedure};
      return id;
    }
  } else {
    id = NewWindowlessId();
  }
  User().timers.push_back(Timer{window, id, interval, due, false, procedure});
  return id;
}

BOOL KillTimer(HWND window, UINT id) {
  return std::erase_if(
             User().timers,
             [&](const Timer& timer) { return timer.window == window && timer.id == id; }) != 0
             ? TRUE
             : FALSE;
}
