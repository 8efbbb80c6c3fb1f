// The real-display hosts' clock: milliseconds of the system's monotonic clock, wrapping at 2^32.
#pragma once

#include "win16/types.h"

namespace win16 {

DWORD MonotonicTicks();

}  // namespace win16
