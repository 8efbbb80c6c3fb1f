// Nearest-colour matching: the pruned searches must find what looking at every candidate
// finds, ties included.
#include <gtest/gtest.h>

#include <random>

#include "gdi/color_match.h"
#include "gdi/system_palette.h"

namespace win16 {
namespace {

// The engine is taken by reference, so each call carries its sequence on and does not repeat the
// same colours.
std::vector<Rgb> RandomColors(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> level(0, 255);
  std::vector<Rgb> colors;
  for (int i = 0; i < count; ++i) {
    colors.push_back(Rgb{static_cast<BYTE>(level(random)), static_cast<BYTE>(level(random)),
                         static_cast<BYTE>(level(random))});
  }
  return colors;
}

struct CandidateSet {
  const char* name;
  std::vector<Rgb> colors;
};

std::vector<CandidateSet> CandidateSets() {
  // A fixed seed gives the same candidates on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<CandidateSet> sets;
  std::vector<Rgb> statics;
  for (const PALETTEENTRY& entry : kStaticColors) statics.push_back(ToRgb(entry));
  sets.push_back({"static colours", statics});
  sets.push_back({"one colour", {Rgb{40, 80, 120}}});
  sets.push_back({"256 random", RandomColors(random, 256)});
  // Duplicates and a coarse lattice give many equally near candidates.
  std::vector<Rgb> lattice;
  // Steps of 85 give the levels 0, 85, 170 and 255, hence 64 colours. Each is pushed twice in a
  // row, making 128 candidates in which every odd index duplicates the even one before it and must
  // never be the answer.
  for (int r = 0; r < 256; r += 85) {
    for (int g = 0; g < 256; g += 85) {
      for (int b = 0; b < 256; b += 85) {
        lattice.push_back(Rgb{BYTE(r), BYTE(g), BYTE(b)});
        lattice.push_back(Rgb{BYTE(r), BYTE(g), BYTE(b)});
      }
    }
  }
  sets.push_back({"lattice with duplicates", lattice});
  std::vector<Rgb> greys;
  for (int level = 0; level < 256; level += 3)
    greys.push_back(Rgb{BYTE(level), BYTE(level), BYTE(level)});
  sets.push_back({"grey ramp", greys});
  return sets;
}

TEST(ColorMatcher, FindsWhatAFullScanFindsTiesGoingToTheLowestIndex) {
  std::mt19937 random(11);
  for (const CandidateSet& set : CandidateSets()) {
    ColorMatcher matcher(set.colors);
    std::vector<Rgb> questions = RandomColors(random, 4000);
    // Asking for the candidates themselves tests distance 0, where duplicates must still give the
    // lower index.
    questions.insert(questions.end(), set.colors.begin(), set.colors.end());
    // Points halfway between lattice colours are ties.
    for (int level : {0, 42, 43, 127, 128, 170, 212, 213, 255}) {
      questions.push_back(Rgb{BYTE(level), BYTE(level), BYTE(level)});
    }
    for (const Rgb& color : questions) {
      // Compares indices and not distances, so an equally near candidate at a higher index fails
      // as well.
      ASSERT_EQ(matcher.Nearest(color), NearestByScan(set.colors, color))
          << set.name << ": " << int(color.red) << "," << int(color.green) << ","
          << int(color.blue);
    }
  }
}

TEST(ColorMatcher, DistanceIsSquaredRgbAndTiesGoLowest) {
  // The order matters because the answers are indices. From (5, 0, 0) the squared distances are
  // 25, 25, 50 and 50, so index 0 wins over index 1 only by coming first.
  std::vector<Rgb> candidates{{10, 0, 0}, {0, 0, 0}, {0, 3, 4}, {0, 0, 5}};
  ColorMatcher matcher(candidates);
  EXPECT_EQ(matcher.Nearest({5, 0, 0}), 0) << "25 from both the first and the second";
  EXPECT_EQ(matcher.Nearest({0, 0, 5}), 3) << "exact";
  EXPECT_EQ(matcher.Nearest({0, 2, 4}), 2) << "squared distance 1 beats 5 and 20";
  ExactColorIndex exact(candidates);
  EXPECT_EQ(exact.Find({0, 3, 4}), 2);
  // One step of blue away from index 2, yet not found: Find does not fall back to the nearest
  // colour.
  EXPECT_EQ(exact.Find({0, 3, 5}), -1);
  EXPECT_EQ(ExactColorIndex(std::vector<Rgb>{{1, 1, 1}, {1, 1, 1}}).Find({1, 1, 1}), 0)
      << "the first of equal colours";
}

TEST(InverseColorMap, EveryCellHoldsTheNearestCandidateOfItsColour) {
  std::mt19937 random(3);
  std::vector<Rgb> candidates = RandomColors(random, 256);
  std::vector<BYTE> pixels;
  // Candidate i gets pixel 255 - i, so a map that stored candidate indices in place of their pixel
  // values would fail.
  for (int i = 0; i < 256; ++i) pixels.push_back(static_cast<BYTE>(255 - i));
  ColorMatcher matcher(candidates);
  InverseColorMap inverse(matcher, pixels);
  for (int key = 0; key < InverseColorMap::kSize; ++key) {
    // Widens 5 bits to 8 by repeating the top three bits at the bottom: 31 becomes 248 + 7 = 255
    // and 16 becomes 128 + 4 = 132. A plain shift would stop at 248 and never reach full
    // intensity.
    auto widen = [](int level) { return static_cast<BYTE>(level << 3 | level >> 2); };
    // The key holds red in its top five bits, then green, then blue.
    Rgb color{widen(key >> 10), widen((key >> 5) & 31), widen(key & 31)};
    // The expected value comes from a full scan and not from the matcher that filled the map, so
    // an error in the matcher shows up here too.
    ASSERT_EQ(inverse[color], pixels[NearestByScan(candidates, color)]) << "key " << key;
  }
}

}  // namespace
}  // namespace win16
