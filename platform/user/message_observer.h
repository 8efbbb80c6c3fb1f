// Watching every call of a window procedure that the platform makes, for tests that compare
// message traffic with what is expected.
#pragma once

#include "user/user_state.h"

namespace win16 {

// Returns a number to end the watch with.
int AddMessageObserver(MessageObserver observer);
void RemoveMessageObserver(int id);

}  // namespace win16
