// Logical palettes for tests, made from plain colour lists.
#pragma once

#include <initializer_list>
#include <vector>

#include "win16/windows.h"

namespace win16 {

HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries);
HPALETTE MakePalette(std::initializer_list<COLORREF> colors);
// `count` colours that are all different and none of them static.
std::vector<PALETTEENTRY> DistinctColors(int count, BYTE blue = 77);

}  // namespace win16
