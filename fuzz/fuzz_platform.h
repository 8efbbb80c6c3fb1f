// A platform for the fuzzers that need one: the headless host on a small 8-bit screen and the
// real module, started once for the whole run.
#pragma once

#include "win16/types.h"

namespace win16 {

HINSTANCE FuzzPlatform();

}  // namespace win16
