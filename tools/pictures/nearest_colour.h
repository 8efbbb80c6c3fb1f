// The nearest of a set of colours to any colour, by squared distance, the lower index on a tie.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// The distinct colours in order of green: a search starts at the wanted green and stops on each
// side as soon as green alone is farther than the best found, so that it looks at a few colours of
// hundreds.
class NearestColour {
 public:
  explicit NearestColour(std::span<const std::array<float, 3>> colours);

  // The index (in the order given) of the colour nearest to `wanted`, and its squared distance.
  // `guess`, a colour likely near (a neighbour's), bounds the search from the start.
  std::size_t Of(const float wanted[3], std::size_t guess, float& distance) const;

 private:
  std::vector<std::size_t> index_;
  std::vector<std::size_t> place_;  // where each colour given (or its first twin) lies in it
  std::vector<float> r_, g_, b_;
  std::array<std::size_t, 257> start_{};  // the first colour of green at least each level
};
