// Calling window procedures, and watching every such call (tests compare the traffic with what
// they expect).
#pragma once

#include "user/user_state.h"

namespace win16 {

// Calls the window's procedure, observers first; 0 for a stale window.
LRESULT DeliverMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery delivery);

// Returns a number to end the watch with.
int AddMessageObserver(MessageObserver observer);
void RemoveMessageObserver(int id);

}  // namespace win16
