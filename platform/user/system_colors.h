// The system colours and what a class background may name.
#pragma once

#include "win16/types.h"

namespace win16 {

// A class background as RegisterClass takes it: a brush, or a system colour index + 1; 0 for
// none.
HBRUSH ResolveClassBrush(HBRUSH background);

}  // namespace win16
