// Input from the host. Keys, characters and mouse events wait in the input queue and become
// messages when they are taken, so that the focus, the capture and the window under the cursor
// are those of that moment; activation changes and closing requests are handled at once.
#pragma once

#include "core/host.h"
#include "user/message_queue.h"

namespace win16 {

void AcceptHostEvent(const HostEvent& event);
// The signal that ended the program through the host (SIGTERM, SIGINT), 0 when none did: the
// program cleans up and then ends as killed by it, so that a launcher tells it from an unlock.
int TerminatingSignal();
// The next input message that `filter` accepts. Input that becomes no message (a click that
// only activates, a move over a disabled window) is used up on the way.
bool TakeInputMessage(MSG* message, const MessageFilter& filter, Removal removal);
// The screen point nearest to (x, y).
POINT HeldToScreen(int x, int y);
// The cursor moved to `point` (already held to the screen): a mouse move is queued.
void QueueMouseMove(POINT point);

}  // namespace win16
