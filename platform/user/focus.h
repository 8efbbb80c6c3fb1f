// The keyboard focus and the mouse capture.
#pragma once

#include "win16/types.h"

namespace win16 {

// A window that goes away (hidden or destroyed) gives up the capture, and a child the focus,
// which passes to its parent; a top-level window's focus leaves with the activation.
void MoveFocusAndCaptureOut(HWND window);

}  // namespace win16
