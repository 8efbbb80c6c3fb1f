#include "gdi/color_match.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace win16 {
namespace {

std::uint32_t Key(Rgb color) {
  return static_cast<std::uint32_t>(color.red) << 16 |
         static_cast<std::uint32_t>(color.green) << 8 | color.blue;
}

std::uint32_t Hash(std::uint32_t key) {
  return key * 2654435761u;
}

// How far a component value lies from the range [low, high], nearest and farthest.
int NearestGap(int value, int low, int high) {
  if (value < low) return low - value;
  if (value > high) return value - high;
  return 0;
}
int FarthestGap(int value, int low, int high) {
  return std::max(value - low, high - value);
}

}  // namespace

int NearestByScan(std::span<const Rgb> candidates, Rgb color) {
  int best = 0;
  int bestDistance = INT_MAX;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    int distance = ColorDistance(candidates[i], color);
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

ColorMatcher::ColorMatcher(std::span<const Rgb> candidates)
    : candidates_(candidates.begin(), candidates.end()) {
  std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, candidates_.size() * 2));
  exactSlots_.assign(capacity, 0);
  exactMask_ = static_cast<std::uint32_t>(capacity - 1);
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    std::uint32_t key = Key(candidates_[i]);
    std::uint32_t slot = Hash(key) & exactMask_;
    // The first candidate of a colour keeps it, so that ties go to the lowest index.
    while (exactSlots_[slot] != 0 && Key(candidates_[exactSlots_[slot] - 1]) != key) {
      slot = (slot + 1) & exactMask_;
    }
    if (exactSlots_[slot] == 0) exactSlots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

int ColorMatcher::FindExact(Rgb color) const {
  std::uint32_t key = Key(color);
  for (std::uint32_t slot = Hash(key) & exactMask_; exactSlots_[slot] != 0;
       slot = (slot + 1) & exactMask_) {
    int index = static_cast<int>(exactSlots_[slot] - 1);
    if (candidates_[index] == color) return index;
  }
  return -1;
}

// A candidate can be the nearest to some colour in the cell only if its nearest point of the
// cell is no farther than the smallest "farthest point" distance of any candidate: that
// candidate is at least that near to every colour of the cell.
const ColorMatcher::CellList& ColorMatcher::Cell(Rgb color) {
  int cellRed = color.red >> kCellShift;
  int cellGreen = color.green >> kCellShift;
  int cellBlue = color.blue >> kCellShift;
  CellList& cell = cells_[(cellRed * kCellsPerAxis + cellGreen) * kCellsPerAxis + cellBlue];
  if (cell.made) return cell;

  constexpr int kWidth = (1 << kCellShift) - 1;
  int lowRed = cellRed << kCellShift, lowGreen = cellGreen << kCellShift;
  int lowBlue = cellBlue << kCellShift;
  auto gaps = [&](const Rgb& c, auto gap) {
    int red = gap(c.red, lowRed, lowRed + kWidth);
    int green = gap(c.green, lowGreen, lowGreen + kWidth);
    int blue = gap(c.blue, lowBlue, lowBlue + kWidth);
    return red * red + green * green + blue * blue;
  };
  int bound = INT_MAX;
  for (const Rgb& candidate : candidates_) bound = std::min(bound, gaps(candidate, FarthestGap));

  cell.first = static_cast<std::uint32_t>(cellMembers_.size());
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    if (gaps(candidates_[i], NearestGap) <= bound) {
      cellMembers_.push_back(static_cast<std::uint16_t>(i));
    }
  }
  cell.count = static_cast<std::uint32_t>(cellMembers_.size()) - cell.first;
  cell.made = true;
  return cell;
}

int ColorMatcher::Nearest(Rgb color) {
  int exact = FindExact(color);
  if (exact >= 0) return exact;
  const CellList& cell = Cell(color);
  int best = 0;
  int bestDistance = INT_MAX;
  for (std::uint32_t i = cell.first; i < cell.first + cell.count; ++i) {
    int index = cellMembers_[i];
    int distance = ColorDistance(candidates_[index], color);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

InverseColorMap::InverseColorMap(ColorMatcher& matcher, std::span<const BYTE> pixels)
    : map_(kSize) {
  // Each 5-bit level stands for the 8-bit value that repeats its top bits in the low ones.
  auto expand = [](int level) { return static_cast<BYTE>(level << 3 | level >> 2); };
  for (int key = 0; key < kSize; ++key) {
    Rgb color{expand(key >> 10), expand((key >> 5) & 31), expand(key & 31)};
    map_[key] = pixels[matcher.Nearest(color)];
  }
}

}  // namespace win16
