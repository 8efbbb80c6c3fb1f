// The system colours as brushes.
#pragma once

#include "win16/types.h"

namespace win16 {

// The brush of a system colour, made once and kept for the platform's life: a WM_CTLCOLOR answer
// must outlive the message that asked for it. 0 for an index that names no colour.
HBRUSH SystemColorBrush(int colorIndex);
// A class background as RegisterClass takes it: a brush, or a system colour index + 1.
HBRUSH ResolveClassBrush(HBRUSH background);

}  // namespace win16
