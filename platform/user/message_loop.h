// The platform's own modal loops (dialog boxes, message boxes) take their messages here, so that
// the program's message filters see each one first.
#pragma once

#include "win16/types.h"

namespace win16 {

// The next message (any window, any number) that no message filter takes: each is offered to
// the chain with `filterCode` (MSGF_DIALOGBOX, MSGF_MESSAGEBOX, MSGF_MENU) and skipped when a
// filter answers non-zero. False for WM_QUIT, which is left in `message`; a modal loop ends
// then and posts the quit again so that the program's own loop sees it.
bool GetMessageFiltered(MSG* message, int filterCode);

}  // namespace win16
