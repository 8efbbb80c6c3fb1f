// How much of a surface's memory the system holds for it, read through mincore.
#pragma once

#include "core/surface.h"

namespace win16 {

// The resident pages among those that hold rows `top` to `bottom` (exclusive).
int ResidentPages(const Surface& surface, int top, int bottom);

}  // namespace win16
