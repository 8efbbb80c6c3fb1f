// Nearest-colour matching. Distance is the plain squared difference of red, green and blue;
// of equally near candidates the one with the lowest index wins.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "win16/gdi.h"

namespace win16 {

struct Rgb {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb ToRgb(const PALETTEENTRY& entry) {
  return {entry.peRed, entry.peGreen, entry.peBlue};
}
inline Rgb ToRgb(COLORREF color) {
  return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

inline int ColorDistance(Rgb a, Rgb b) {
  int red = a.red - b.red;
  int green = a.green - b.green;
  int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The nearest candidate by looking at every one: for single questions about small sets.
int NearestByScan(std::span<const Rgb> candidates, Rgb color);

// Answers many questions about one set of candidates. An exact colour is found by hashing;
// any other is searched among the few candidates that can be nearest anywhere in its cell of
// a coarse grid over the colour cube. Each cell's list is made when first asked for.
class ColorMatcher {
 public:
  // At least one candidate, at most 65536.
  explicit ColorMatcher(std::span<const Rgb> candidates);

  int Nearest(Rgb color);
  // The first candidate of exactly this colour, or -1.
  int FindExact(Rgb color) const;
  std::size_t size() const { return candidates_.size(); }

 private:
  static constexpr int kCellShift = 5;  // cells 32 levels wide: 8 × 8 × 8 of them
  static constexpr int kCellsPerAxis = 256 >> kCellShift;
  static constexpr int kCellCount = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;

  struct CellList {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool made = false;
  };

  const CellList& Cell(Rgb color);

  std::vector<Rgb> candidates_;
  // Open addressing: each slot holds the candidate index + 1, 0 when empty.
  std::vector<std::uint32_t> exactSlots_;
  std::uint32_t exactMask_ = 0;
  std::array<CellList, kCellCount> cells_{};
  std::vector<std::uint16_t> cellMembers_;
};

// A 5-5-5 inverse colour map: the nearest candidate for every colour with its low three bits
// of red, green and blue dropped, for turning true-colour pixels into palette indices by one
// lookup each.
class InverseColorMap {
 public:
  static constexpr int kSize = 1 << 15;

  // `pixels[i]` is what candidate i is written as.
  InverseColorMap(ColorMatcher& matcher, std::span<const BYTE> pixels);

  static int Key(Rgb color) {
    return (color.red >> 3) << 10 | (color.green >> 3) << 5 | color.blue >> 3;
  }
  BYTE operator[](Rgb color) const { return map_[Key(color)]; }

 private:
  std::vector<BYTE> map_;
};

}  // namespace win16
