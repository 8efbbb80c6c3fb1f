#include "nearest_colour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

NearestColour::NearestColour(std::span<const std::array<float, 3>> colours)
    : index_(colours.size()), place_(colours.size()) {
  std::iota(index_.begin(), index_.end(), std::size_t{0});
  std::stable_sort(index_.begin(), index_.end(),
                   [&](std::size_t a, std::size_t b) { return colours[a][1] < colours[b][1]; });
  for (std::size_t i = 0; i < index_.size(); ++i) place_[index_[i]] = i;
  for (std::size_t i : index_) {
    r_.push_back(colours[i][0]);
    g_.push_back(colours[i][1]);
    b_.push_back(colours[i][2]);
  }
  for (int level = 0; level <= 256; ++level) {
    start_[std::size_t(level)] =
        std::size_t(std::lower_bound(g_.begin(), g_.end(), float(level)) - g_.begin());
  }
}

std::size_t NearestColour::Of(const float wanted[3], std::size_t guess, float& distance) const {
  const std::size_t count = index_.size();
  const int level = std::clamp(int(std::lround(wanted[1])), 0, 256);
  std::size_t found = place_[guess];
  float best = std::numeric_limits<float>::max();
  // Returns green's share of the distance, which only grows further along.
  auto consider = [&](std::size_t i) {
    const float dr = wanted[0] - r_[i], dg = wanted[1] - g_[i], db = wanted[2] - b_[i];
    const float d = dr * dr + dg * dg + db * db;
    if (d < best || (d == best && index_[i] < index_[found])) best = d, found = i;
    return dg * dg;
  };
  consider(found);
  const std::size_t first = std::min(start_[std::size_t(level)], count - 1);
  for (std::size_t up = first; up < count && consider(up) <= best; ++up) {
  }
  for (std::size_t down = first; down-- > 0 && consider(down) <= best;) {
  }
  distance = best;
  return index_[found];
}
