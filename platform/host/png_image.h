// Screenshots: the screen as the colours a person sees, written as an RGB PNG file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/edge_error.h"
#include "core/surface.h"

namespace win16 {

struct RgbColor {
  BYTE red;
  BYTE green;
  BYTE blue;
  bool operator==(const RgbColor&) const = default;
};

// Three bytes red, green, blue a pixel, the top row first, no padding.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<BYTE> bytes;

  RgbColor At(int x, int y) const {
    const BYTE* pixel = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return RgbColor{pixel[0], pixel[1], pixel[2]};
  }
};

// At 4 and 8 bits a pixel's colour comes from the screen's system palette.
RgbImage ToRgbImage(const Surface& screen);

// On failure leaves no file behind.
EdgeResult<void> WritePng(const std::filesystem::path& file, const RgbImage& image);

}  // namespace win16
