// The shared colour table and the mapping of pictures to it: the nearest-colour search against
// a search of every colour, a table fitted to pictures of few colours, and the dithering on a
// smooth gradient and on colours the table holds.
#include <gtest/gtest.h>

#include <random>

#include "colour_fit.h"
#include "dither_map.h"
#include "gdi/static_colors.h"
#include "nearest_colour.h"
#include "shared_palette.h"

namespace {

using Colours = std::vector<std::array<float, 3>>;

TEST(NearestColour, FindsWhatASearchOfEveryColourFinds) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(0, 255);
  for (int table = 0; table < 20; ++table) {
    // Coarse levels make ties, which go to the lower index.
    const int step = table % 2 == 0 ? 1 : 32;
    Colours colours(std::size_t(1 + table * 13));
    for (auto& colour : colours) {
      for (float& c : colour) c = float(level(random) / step * step);
    }
    const NearestColour search(colours);
    for (int probe = 0; probe < 2000; ++probe) {
      const float wanted[3] = {float(level(random)) - 20.5f, float(level(random)) + 0.25f,
                               float(level(random))};
      std::size_t expected = 0;
      float best = 1e30f;
      for (std::size_t i = 0; i < colours.size(); ++i) {
        float d = 0;
        for (int c = 0; c < 3; ++c) d += (wanted[c] - colours[i][c]) * (wanted[c] - colours[i][c]);
        if (d < best) best = d, expected = i;
      }
      float distance;
      const std::size_t guess = std::size_t(probe) % colours.size();
      ASSERT_EQ(search.Of(wanted, guess, distance), expected) << "table " << table;
      EXPECT_EQ(distance, best);
    }
  }
}

Rgb8Image Stripes(const std::vector<Rgb8>& colours, int width, int height) {
  Rgb8Image picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb8 colour = colours[std::size_t(x * int(colours.size()) / width)];
      picture.rgb.insert(picture.rgb.end(), {colour.r, colour.g, colour.b});
    }
  }
  return picture;
}

// Pictures of fewer colours than the table holds come out exact, every pixel its own colour,
// with the static colours at their places.
TEST(SharedTable, PicturesOfFewColoursAreShownExactly) {
  std::vector<Rgb8> first, second;
  for (int i = 0; i < 60; ++i) {
    first.push_back({uint8_t(i * 4), uint8_t(100 + i), uint8_t(250 - i * 3)});
    second.push_back({uint8_t(17 + i * 3), uint8_t(i * 2), uint8_t(90)});
  }
  const std::vector<Rgb8Image> pictures{Stripes(first, 240, 20), Stripes(second, 120, 30)};
  std::string problem;
  const std::optional<QuantisedSet> set = QuantiseTogether(pictures, problem);
  ASSERT_TRUE(set) << problem;
  for (int s = 0; s < 20; ++s) {
    const PALETTEENTRY& fixed = win16::kStaticColors[std::size_t(s)];
    const Rgb8 slot = set->table[std::size_t(s < 10 ? s : 236 + s)];
    EXPECT_EQ(slot, (Rgb8{fixed.peRed, fixed.peGreen, fixed.peBlue})) << "static colour " << s;
  }
  for (std::size_t p = 0; p < pictures.size(); ++p) {
    const IndexedPicture& indexed = set->pictures[p];
    ASSERT_EQ(indexed.indices.size(), pictures[p].rgb.size() / 3);
    for (std::size_t i = 0; i < indexed.indices.size(); ++i) {
      const Rgb8 shown = set->table[indexed.indices[i]];
      ASSERT_EQ(shown, (Rgb8{pictures[p].rgb[i * 3], pictures[p].rgb[i * 3 + 1],
                             pictures[p].rgb[i * 3 + 2]}))
          << "picture " << p << " pixel " << i;
    }
  }
}

// A gradient between two table colours is dithered, not cut in two: the mean of each of its
// levels is near that level, which nearest colours alone would miss by up to half the step.
TEST(Dithering, ASmoothGradientKeepsItsColourAtEveryLevel) {
  ColourTable table{};
  table[1] = {100, 100, 100};
  table[2] = {132, 132, 132};
  Rgb8Image gradient{256, 64, {}};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 256; ++x) {
      const auto level = uint8_t(100 + x / 8);
      gradient.rgb.insert(gradient.rgb.end(), {level, level, level});
    }
  }
  for (std::size_t i = 3; i < 256; ++i) table[i] = table[1];  // no other colour to take
  const std::vector<uint8_t> indices = MapDithered(gradient, table, 0.35f);
  // Each band of eight columns is one level of the gradient.
  for (int band = 0; band < 32; ++band) {
    double sum = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = band * 8; x < band * 8 + 8; ++x) {
        sum += table[indices[std::size_t(y) * 256 + std::size_t(x)]].g;
      }
    }
    EXPECT_NEAR(sum / 512, 100 + band, 2.0) << "band " << band;
  }
}

}  // namespace
