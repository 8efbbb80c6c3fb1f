// The info header and colour table shared by the bitmap file and the icon image.
#pragma once

#include <cstdint>
#include <vector>

#include "little_endian.h"
#include "quantise.h"

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kColourTableBytes = 256 * 4;

// An 8-bit BITMAPINFOHEADER (no compression, 256 colours used and important) and the
// table as RGBQUAD entries: blue, green, red, 0.
inline void PutDibHeader(std::vector<uint8_t>& out, int width, int height, uint32_t image_bytes,
                         const ColourTable& table) {
  PutU32(out, kInfoHeaderBytes);
  PutU32(out, uint32_t(width));
  PutU32(out, uint32_t(height));
  PutU16(out, 1);  // planes
  PutU16(out, 8);  // bits per pixel
  PutU32(out, 0);  // no compression
  PutU32(out, image_bytes);
  PutU32(out, 0);  // resolutions
  PutU32(out, 0);
  PutU32(out, 256);  // colours used
  PutU32(out, 256);  // colours important
  for (Rgb8 c : table) {
    PutU8(out, c.b);
    PutU8(out, c.g);
    PutU8(out, c.r);
    PutU8(out, 0);
  }
}
