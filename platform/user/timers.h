// Timers. A timer's WM_TIMER is made when the queue is read and the timer has come due, so there
// is never more than one pending for a timer, however long the program was busy.
#pragma once

#include <optional>

#include "user/message_queue.h"

namespace win16 {

// The tick count at which the next timer comes due; nullopt when no timer runs.
std::optional<DWORD> EarliestTimerDue();
// The WM_TIMER of an expired timer that `filter` accepts; with Remove the timer counts as
// delivered.
bool TakeTimerMessage(MSG* message, const MessageFilter& filter, Removal removal);
// A WM_TIMER whose timer has a procedure: calls it.
void CallTimerProcedure(const MSG& message);
void KillWindowTimers(HWND window);

}  // namespace win16
