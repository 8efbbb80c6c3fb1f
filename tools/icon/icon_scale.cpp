/*
 * Resamples the square icon by area. For each output pixel, Overlap measures how much of every
 * source cell lies under it, SourcePixel supplies colour and opacity, and the weighted sums are
 * divided back into straight RGBA bytes. The size must be at least 1, since it is a divisor
 * throughout.
 */
#include "icon/icon_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace icon {
namespace {

constexpr int kIconSize = win16::IconImage::kSize;

// Premultiplied red, green, blue and alpha of one source pixel, alpha from 0 to 1.
std::array<double, 4> SourcePixel(const win16::IconImage& icon, int x, int y) {
  const int index = y * kIconSize + x;
  const RGBQUAD& color = icon.colors[index];
  switch (icon.kinds[index]) {
    case win16::IconPixel::Color:
      return {double(color.rgbRed), double(color.rgbGreen), double(color.rgbBlue), 1.0};
    case win16::IconPixel::Invert:
      return {0.0, 0.0, 0.0, 1.0};
    case win16::IconPixel::Transparent:
      break;
  }
  return {0.0, 0.0, 0.0, 0.0};
}

// How much of source cell `cell` lies inside output pixel `pixel`, in source cells.
double Overlap(int cell, int pixel, int size) {
  // At size 48 a pixel spans 2/3 of a cell: pixel 1 runs from 0.667 to 1.333 and takes 1/3 each
  // from cells 0 and 1.
  const double scale = double(kIconSize) / size;
  const double begin = std::max(double(cell), pixel * scale);
  const double end = std::min(double(cell + 1), (pixel + 1) * scale);
  return std::max(0.0, end - begin);
}

std::uint8_t ToByte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

RgbaImage ScaleIcon(const win16::IconImage& icon, int size) {
  RgbaImage image{size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
  // The area of one output pixel in source cells: 4 at size 16, 0.25 at size 64.
  const double cellsPerPixel = double(kIconSize) / size * kIconSize / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 4> sum{};
      for (int sy = 0; sy < kIconSize; ++sy) {
        const double rows = Overlap(sy, y, size);
        if (rows == 0.0) continue;
        for (int sx = 0; sx < kIconSize; ++sx) {
          const double weight = rows * Overlap(sx, x, size);
          if (weight == 0.0) continue;
          const std::array<double, 4> pixel = SourcePixel(icon, sx, sy);
          for (int c = 0; c < 3; ++c) sum[c] += pixel[c] * pixel[3] * weight;
          sum[3] += pixel[3] * weight;
        }
      }
      std::uint8_t* out = image.bytes.data() + (std::size_t(y) * size + x) * 4;
      const double alpha = sum[3] / cellsPerPixel;
      // Dividing by the opacity sum keeps transparent cells from darkening the colour. One red
      // cell among three transparent ones at size 16 gives red 255 and alpha 64. A fully
      // transparent pixel would divide by zero, so it gets 0.
      for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0.0 ? ToByte(sum[c] / sum[3]) : 0;
      out[3] = ToByte(alpha * 255.0);
    }
  }
  return image;
}

}  // namespace icon
