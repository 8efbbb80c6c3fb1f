/*
 * Builds one 256-entry colour table for a whole group of pictures and works out how a table looks
 * through another. The pictures' weighted colours are pooled and fitted around the fixed static
 * colours, which then take both ends of the result.
 */
#include "shared_table.h"

namespace {

constexpr Rgb8 kLowStatic[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                 {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                 {192, 220, 192}, {166, 202, 240}};
constexpr Rgb8 kHighStatic[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                  {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                  {0, 255, 255},   {255, 255, 255}};

}  // namespace

ColourTable MakeSharedTable(std::span<const std::vector<WeightedColour>> pictures) {
  std::vector<WeightedColour> all;
  for (const std::vector<WeightedColour>& picture : pictures) {
    double total = 0;
    for (const WeightedColour& c : picture) total += c.weight;
    for (WeightedColour c : picture) {
      // Weights become shares of their own picture, so size does not matter: 50 of 200 and 500 of
      // 2000 both count 0.25. The loop variable is a copy, leaving the caller's weights alone.
      c.weight /= total;
      all.push_back(c);
    }
  }
  std::vector<Rgb8> fixed(std::begin(kLowStatic), std::end(kLowStatic));
  fixed.insert(fixed.end(), std::begin(kHighStatic), std::end(kHighStatic));
  // The static colours go in as already present; 236 is what 256 entries leave after those 20.
  std::vector<Rgb8> free = FitColours(all, fixed, 236);

  ColourTable table;
  std::copy(std::begin(kLowStatic), std::end(kLowStatic), table.begin());
  std::copy(free.begin(), free.end(), table.begin() + 10);
  std::copy(std::begin(kHighStatic), std::end(kHighStatic), table.begin() + 246);
  return table;
}

ColourTable Through(const ColourTable& table, const ColourTable& screen) {
  ColourTable shown;
  for (size_t i = 0; i < 256; ++i) shown[i] = screen[size_t(NearestEntry(screen, table[i]))];
  return shown;
}
