// What follows when windows appear, go, move or change order.
#pragma once

namespace win16 {

// The host hears of the top-level windows (topmost first: place, caption bar, visibility) when
// they differ from what it was told last, and the window that is now under the cursor is asked
// for the cursor's shape before the next message is taken.
void WindowLayoutChanged();

}  // namespace win16
