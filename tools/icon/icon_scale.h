// The icon's 32 × 32 pixels scaled to any size, as straight (not premultiplied) RGBA.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/ico_file.h"

namespace icon {

// Four bytes red, green, blue, alpha a pixel, the top row first.
struct RgbaImage {
  int size = 0;
  std::vector<std::uint8_t> bytes;
};

// Each output pixel is the average of the icon's pixels under it, weighted by the area they
// cover and by their opacity, so that whole multiples of 32 keep every pixel sharp and
// transparent pixels lend no colour to their neighbours. An inverting pixel, which has no
// colour of its own, shows black, as it does over a white desktop.
RgbaImage ScaleIcon(const win16::IconImage& icon, int size);

}  // namespace icon
