// Reading and writing pixels of the screen's format, packed into a DWORD with the first byte
// lowest (see ColorToDevice).
#pragma once

#include <cstring>

#include "core/surface.h"
#include "gdi/box.h"

namespace win16 {

enum class PixelOp : BYTE { Copy, Xor };

inline DWORD ReadPixel(const Surface& surface, int x, int y) {
  const BYTE* pixel = surface.At(x, y);
  DWORD value = 0;
  std::memcpy(&value, pixel, surface.bytesPerPixel);
  return value;
}

inline void WritePixel(Surface& surface, int x, int y, DWORD value, PixelOp op) {
  BYTE* pixel = surface.At(x, y);
  if (op == PixelOp::Xor) value ^= ReadPixel(surface, x, y);
  std::memcpy(pixel, &value, surface.bytesPerPixel);
}

// What XOR with which turns every pixel into its opposite: at 8 bits the static colours are
// laid out so that index i and 255 − i are complementary colours.
inline DWORD InvertMask(const Surface& surface) {
  switch (surface.bitsPerPixel) {
    case 4:
      return 0x0F;
    case 8:
      return 0xFF;
    default:
      return 0xFFFFFF;
  }
}

// Sets every pixel of `box`: where it covers a band's whole width, the band's rows are one run.
void FillBox(Surface& surface, const Box& box, DWORD value, PixelOp op);

}  // namespace win16
