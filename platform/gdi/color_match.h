// Nearest-colour matching. Distance is the plain squared difference of red, green and blue;
// of equally near candidates the one with the lowest index wins.
#pragma once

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

// Finds the candidates of exactly a colour, by hashing.
class ExactColorIndex {
 public:
  explicit ExactColorIndex(std::span<const Rgb> candidates);
  // The first candidate of exactly this colour, or -1.
  int Find(Rgb color) const;

 private:
  // Open addressing: each slot holds a colour (its 24 bits, shifted up by 32) and the index of
  // its first candidate + 1; 0 when empty.
  std::vector<std::uint64_t> slots_;
  std::uint32_t mask_ = 0;
};

// Answers many questions about one set of candidates. An exact colour is found by hashing.
// Any other is searched outward from its place among the candidates ordered by the sum of
// their components: colours whose sums differ by s lie at least s² / 3 apart, so the search
// stops on each side as soon as the sum alone is farther than the best distance found. The
// candidates are looked at in blocks, which the processor's vector unit takes at once.
class ColorMatcher {
 public:
  // At least one candidate, at most 65536.
  explicit ColorMatcher(std::span<const Rgb> candidates);

  int Nearest(Rgb color) const;
  // nearest[i] = Nearest(colors[i]) for a whole colour table at once.
  void NearestOfEach(std::span<const Rgb> colors, std::span<int> nearest) const;
  std::size_t size() const { return candidateCount_; }

  static constexpr int kBlock = 16;

 private:
  // The nearest in the block from `at`, as (squared distance << 16 | index).
  std::uint64_t NearestInBlock(int at, Rgb color) const;
  int NearestBySum(Rgb color) const;
  void Search(std::span<const Rgb> colors, std::span<int> nearest) const;
  void SearchAvx2(std::span<const Rgb> colors, std::span<int> nearest) const;
  void SearchAvx512(std::span<const Rgb> colors, std::span<int> nearest) const;

  std::size_t candidateCount_;
  ExactColorIndex exact_;
  // The candidates in the order of their sums, one array a field, then a block of stand-ins
  // too far away to be nearest, so that every block that starts among them lies in the arrays.
  std::vector<int> sums_;
  std::vector<int> reds_;
  std::vector<int> greens_;
  std::vector<int> blues_;
  std::vector<int> indices_;
  // Where the candidates with each sum from 0 to 765 start in that order (and, last, the
  // end).
  std::vector<int> firstWithSum_;
};

// A 5-5-5 inverse colour map: the nearest candidate for every colour with its low three bits
// of red, green and blue dropped, for turning true-colour pixels into palette indices by one
// lookup each.
class InverseColorMap {
 public:
  static constexpr int kSize = 1 << 15;

  // `pixels[i]` is what candidate i is written as.
  InverseColorMap(const ColorMatcher& matcher, std::span<const BYTE> pixels);

  static int Key(Rgb color) {
    return (color.red >> 3) << 10 | (color.green >> 3) << 5 | color.blue >> 3;
  }
  BYTE operator[](Rgb color) const { return map_[Key(color)]; }

 private:
  std::vector<BYTE> map_;
};

}  // namespace win16
