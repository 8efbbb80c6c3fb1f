// The platform's own icons (IDI_APPLICATION, IDI_HAND, ...), drawn here as .ico file bytes.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

// The .ico bytes of stock icon `id`; empty for an id that names none.
std::vector<BYTE> SystemIconFile(WORD id);

}  // namespace win16
