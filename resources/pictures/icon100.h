// The saver's icon: a small framed landscape, 32 × 32 with 256 colours.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

constexpr int kIconSize = 32;

struct IconDrawing {
  std::vector<Rgb8> pixels;  // rows top first; black where transparent
  std::vector<bool> opaque;
};

IconDrawing DrawIcon100();

// The drawing as an .ico file: one 32 × 32, 8-bit image with its AND mask.
std::vector<uint8_t> EncodeIcon100();
