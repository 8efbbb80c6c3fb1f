/*
 * Packs the palette into a table of display pixels, then runs the screen's indices through it, one
 * column band at a time. The table copies the colours, so a palette change needs a new one.
 */
#include "core/screen_convert.h"

#include <vector>

namespace win16 {

DwordTable PaletteTable(const Surface& screen, const PixelPacking& packing) {
  std::vector<DWORD> entries(screen.bitsPerPixel == 4 ? 16 : 256);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RGBQUAD& color = screen.palette[i];
    // With the default shifts, red 0x12, green 0x34 and blue 0x56 give 0x123456.
    entries[i] = DWORD{color.rgbRed} << packing.redShift |
                 DWORD{color.rgbGreen} << packing.greenShift |
                 DWORD{color.rgbBlue} << packing.blueShift | packing.alwaysSet;
  }
  return DwordTable(entries);
}

void ConvertIndexedArea(const Surface& screen, const RECT& area, const DwordTable& table,
                        BYTE* target, std::ptrdiff_t targetPitch, CpuPath path) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  screen.ForEachBand(area.left, area.right, [&](int left, int right) {
    // In 512-pixel bands, columns 500 to 600 come as 500–512 and 512–600; the second piece starts
    // 12 × 4 = 48 bytes into each target row.
    const RowBlock block{screen.At(left, area.top),
                         screen.pitch,
                         target + (left - area.left) * sizeof(DWORD),
                         targetPitch,
                         area.bottom - area.top,
                         static_cast<std::size_t>(right - left)};
    LookupDwords(block, table, path);
  });
}

}  // namespace win16
