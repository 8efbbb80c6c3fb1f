// Icons made from the bytes of an .ico file.
#pragma once

#include <span>

#include "win16/types.h"

namespace win16 {

// The first 32 × 32 image of the file as an icon, or 0 when the bytes are not a usable .ico.
HICON CreateIconFromIcoFile(std::span<const BYTE> file);
void DestroyIcon(HICON icon);

}  // namespace win16
