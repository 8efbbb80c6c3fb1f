// How much of a surface's memory the system holds for it, read through mincore.
#pragma once

#include "core/surface.h"

namespace win16 {

// The resident pages among those that hold the surface's pixels.
int ResidentPages(const Surface& surface);

}  // namespace win16
