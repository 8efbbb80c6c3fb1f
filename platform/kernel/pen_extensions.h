// The pen extensions are not part of this platform; a test installs a stand-in for them to walk
// the module's pen registration.
#pragma once

#include "win16/kernel.h"

namespace win16 {

// Makes a pen module whose "RegisterPenApp" is `entry`; from then on GetSystemMetrics
// (SM_PENWINDOWS) gives that module's handle and GetProcAddress finds the entry in it.
void InstallPenExtensions(REGISTERPENAPP entry);

}  // namespace win16
