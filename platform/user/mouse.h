// The mouse: which window a mouse event goes to and the message it becomes.
#pragma once

#include "user/user_state.h"

namespace win16 {

// Makes the message of a mouse move or button event, sending on the way what the platform sends
// first (WM_NCHITTEST, WM_MOUSEACTIVATE and the activation it asks for, WM_SETCURSOR); false when
// the event becomes no message.
bool MakeMouseMessage(const PendingInput& input, InputMessage* made);
// When windows changed since the window under the cursor was last asked for the cursor's shape
// and another window is under it now, asks that one (WM_SETCURSOR as for a move, no move made).
void RefreshCursorShape();

}  // namespace win16
