// What a host needs to show an indexed screen on a 32-bit display: the system palette as a
// table of the display's pixels, and an area of the screen converted through it with the
// pixel kernels of the active CPU path.
#pragma once

#include <cstddef>

#include "core/pixel_lookup.h"
#include "core/surface.h"

namespace win16 {

// Where red, green and blue (8 bits each) go in the display's 32-bit pixel, and the bits set
// in every pixel (an alpha channel that must be opaque, for one).
struct PixelPacking {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  DWORD alwaysSet = 0;
};

// The display pixel of every system palette entry of an indexed `screen`: 16 entries at 4
// bits per pixel, 256 at 8.
DwordTable PaletteTable(const Surface& screen, const PixelPacking& packing);

// The pixels of `area` (inside the indexed `screen`) through `table`, into 32-bit pixels:
// `target` is the pixel that shows the area's top-left corner, and rows lie `targetPitch`
// bytes apart.
void ConvertIndexedArea(const Surface& screen, const RECT& area, const DwordTable& table,
                        BYTE* target, std::ptrdiff_t targetPitch, CpuPath path = ActiveCpuPath());

}  // namespace win16
