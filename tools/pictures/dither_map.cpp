#include "dither_map.h"

#include "nearest_colour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kMostCarried = 64;
// A pixel that differs from its neighbours by at most kSmooth levels in every channel passes on
// its whole error; from kBusy levels on, the share the caller asks.
constexpr int kSmooth = 2;
constexpr int kBusy = 8;

// How much of the error a pixel passes on: all of it where the picture is smooth, where a
// gradient between two table colours would otherwise show as bands, and less where the picture
// itself varies from pixel to pixel, where the eye sees no bands and diffused error is only noise.
float Diffused(const Rgb8Image& picture, int x, int y, float strength) {
  const uint8_t* here = &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + x) * 3];
  int change = 0;
  auto compare = [&](int dx, int dy) {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) return;
    const uint8_t* there = &picture.rgb[(std::size_t(ny) * std::size_t(picture.width) + nx) * 3];
    for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(int(here[c]) - int(there[c])));
  };
  compare(1, 0);
  compare(-1, 0);
  compare(0, 1);
  compare(0, -1);
  const float busy = std::clamp(float(change - kSmooth) / float(kBusy - kSmooth), 0.0f, 1.0f);
  return 1.0f + (strength - 1.0f) * busy;
}

std::vector<std::array<float, 3>> Colours(const ColourTable& table) {
  std::vector<std::array<float, 3>> colours;
  for (const Rgb8& entry : table)
    colours.push_back({float(entry.r), float(entry.g), float(entry.b)});
  return colours;
}

}  // namespace

std::vector<uint8_t> MapDithered(const Rgb8Image& picture, const ColourTable& table,
                                 float strength) {
  const NearestColour nearest(Colours(table));
  const int width = picture.width;
  std::vector<uint8_t> indices(std::size_t(width) * std::size_t(picture.height));
  // The error still owed to this row and the next, with a spare pixel at either end.
  std::vector<float> current(std::size_t(width + 2) * 3), next(current.size());
  std::size_t previous = 0;  // the last pixel's entry, most often near the next pixel's
  for (int y = 0; y < picture.height; ++y) {
    const bool rightward = y % 2 == 0;
    const int step = rightward ? 1 : -1;
    for (int i = 0; i < width; ++i) {
      const int x = rightward ? i : width - 1 - i;
      const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
      float* owed = &current[std::size_t(x + 1) * 3];
      float wanted[3];
      for (int c = 0; c < 3; ++c) wanted[c] = picture.rgb[at * 3 + std::size_t(c)] + owed[c];
      float distance;
      const auto index = uint8_t(nearest.Of(wanted, previous, distance));
      previous = index;
      indices[at] = index;
      const Rgb8 shown = table[index];
      const float got[3] = {float(shown.r), float(shown.g), float(shown.b)};
      const float passed = Diffused(picture, x, y, strength) / 16;
      for (int c = 0; c < 3; ++c) {
        const float e = std::clamp(wanted[c] - got[c], -kMostCarried, kMostCarried) * passed;
        current[std::size_t(x + 1 + step) * 3 + std::size_t(c)] += e * 7;
        next[std::size_t(x + 1 - step) * 3 + std::size_t(c)] += e * 3;
        next[std::size_t(x + 1) * 3 + std::size_t(c)] += e * 5;
        next[std::size_t(x + 1 + step) * 3 + std::size_t(c)] += e;
      }
    }
    std::swap(current, next);
    std::fill(next.begin(), next.end(), 0.0f);
  }
  return indices;
}
