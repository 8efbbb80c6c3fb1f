/*
 * Finds the nearest colour without measuring all of them, by sorting on green once and searching
 * outwards from the wanted green. A lookup only reads the arrays built at construction; it needs
 * at least one colour, and a guess below the number of colours given.
 */
#include "nearest_colour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>

NearestColour::NearestColour(std::span<const std::array<float, 3>> colours)
    : place_(colours.size()) {
  // In order of green, then red, blue and index; of equal colours only the first is kept, as
  // the others can never be nearer.
  std::vector<std::size_t> order(colours.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto key = [&](std::size_t i) {
    return std::tuple(colours[i][1], colours[i][0], colours[i][2], i);
  };
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  for (std::size_t i : order) {
    if (index_.empty() || colours[index_.back()] != colours[i]) {
      index_.push_back(i);
      r_.push_back(colours[i][0]);
      g_.push_back(colours[i][1]);
      b_.push_back(colours[i][2]);
    }
    // A duplicate sorts right after its twin, so it gets the kept one's place and remains valid as
    // a guess.
    place_[i] = index_.size() - 1;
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
  // `start_` holds `count` for levels above every green, hence the cap.
  const std::size_t first = std::min(start_[std::size_t(level)], count - 1);
  // For greens 10, 100 and 200 and a wanted green of 90, with red and blue equal, the search
  // starts at 100 (distance 100) and stops at 200 (12100) and at 10 (6400). `<=` goes on through
  // equal distances, where a lower index may still win.
  for (std::size_t up = first; up < count && consider(up) <= best; ++up) {
  }
  for (std::size_t down = first; down-- > 0 && consider(down) <= best;) {
  }
  distance = best;
  return index_[found];
}
