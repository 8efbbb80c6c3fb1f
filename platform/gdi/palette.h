// Logical palettes and the system palette.
#pragma once

#include <array>
#include <vector>

#include "win16/gdi.h"

namespace win16 {

struct Palette {
  std::vector<PALETTEENTRY> entries;
};

// The display's palette: 256 entries at 8 bits per pixel (the 20 static colours at both ends,
// 236 for realised logical palettes), 16 fixed colours at 4 bits, none at 24 and 32.
struct SystemPalette {
  int size = 0;
  std::array<PALETTEENTRY, 256> entries{};
};

}  // namespace win16
