#include "gdi/color_match.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "core/cpu_path.h"

// The search is inlined whole into each CPU path's copy of it, so that each copy is compiled
// for its own instruction set.
#define WIN16_SEARCH_INLINE __attribute__((always_inline)) inline

namespace win16 {
namespace {

std::uint64_t Key(Rgb color) {
  return static_cast<std::uint32_t>(color.red) << 16 |
         static_cast<std::uint32_t>(color.green) << 8 | color.blue;
}

std::uint32_t Hash(std::uint64_t key) {
  return static_cast<std::uint32_t>(key * 2654435761u);
}

int Sum(Rgb color) {
  return color.red + color.green + color.blue;
}

constexpr int kLargestSum = 3 * 255;
// A stand-in's components and sum: far enough from every colour never to be nearest, near
// enough that its squared distance still fits 32 bits.
constexpr int kFarAway = 4096;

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

ExactColorIndex::ExactColorIndex(std::span<const Rgb> candidates) {
  // A quarter full, so that a colour not there is soon known to be missing.
  std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, candidates.size() * 4));
  slots_.assign(capacity, 0);
  mask_ = static_cast<std::uint32_t>(capacity - 1);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::uint64_t key = Key(candidates[i]);
    std::uint32_t slot = Hash(key) & mask_;
    // The first candidate of a colour keeps it, so that ties go to the lowest index.
    while (slots_[slot] != 0 && slots_[slot] >> 32 != key) slot = (slot + 1) & mask_;
    if (slots_[slot] == 0) slots_[slot] = key << 32 | (i + 1);
  }
}

int ExactColorIndex::Find(Rgb color) const {
  std::uint64_t key = Key(color);
  for (std::uint32_t slot = Hash(key) & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_) {
    if (slots_[slot] >> 32 == key) return static_cast<int>((slots_[slot] & 0xFFFFFFFF) - 1);
  }
  return -1;
}

ColorMatcher::ColorMatcher(std::span<const Rgb> candidates)
    : candidateCount_(candidates.size()), exact_(candidates) {
  // A counting sort by sum: it keeps candidates of equal sums in index order, and its counts
  // give where each sum starts.
  firstWithSum_.assign(kLargestSum + 2, 0);
  for (const Rgb& candidate : candidates) ++firstWithSum_[Sum(candidate) + 1];
  for (int sum = 1; sum <= kLargestSum + 1; ++sum) firstWithSum_[sum] += firstWithSum_[sum - 1];
  std::vector<int> next(firstWithSum_.begin(), firstWithSum_.end() - 1);
  for (auto* field : {&sums_, &reds_, &greens_, &blues_, &indices_}) {
    field->assign(candidateCount_ + kBlock, kFarAway);
  }
  for (std::size_t i = 0; i < candidateCount_; ++i) {
    const Rgb& candidate = candidates[i];
    int at = next[Sum(candidate)]++;
    sums_[at] = Sum(candidate);
    reds_[at] = candidate.red;
    greens_[at] = candidate.green;
    blues_[at] = candidate.blue;
    indices_[at] = static_cast<int>(i);
  }
}

// A plain loop of a fixed count, which the compiler turns into vector code for each CPU path
// that NearestOfEach is made for.
WIN16_SEARCH_INLINE std::uint64_t ColorMatcher::NearestInBlock(int at, Rgb color) const {
  std::uint64_t best = ~std::uint64_t{0};
  for (int k = at; k < at + kBlock; ++k) {
    int red = reds_[k] - color.red, green = greens_[k] - color.green;
    int blue = blues_[k] - color.blue;
    auto distance = static_cast<std::uint32_t>(red * red + green * green + blue * blue);
    std::uint64_t key = std::uint64_t{distance} << 16 | static_cast<std::uint32_t>(indices_[k]);
    best = key < best ? key : best;
  }
  return best;
}

WIN16_SEARCH_INLINE int ColorMatcher::NearestBySum(Rgb color) const {
  const int sum = Sum(color);
  const int count = static_cast<int>(candidateCount_);
  int left = std::clamp(firstWithSum_[sum] - kBlock / 2, 0, count);
  int right = left + kBlock;
  std::uint64_t best = NearestInBlock(left, color);
  // A candidate whose sum is as far as the best distance allows may still tie with it.
  auto within = [&](int gap) { return std::uint64_t(gap * gap) <= 3 * (best >> 16); };
  while (left > 0 && within(sum - sums_[left - 1])) {
    left = std::max(0, left - kBlock);
    best = std::min(best, NearestInBlock(left, color));
  }
  for (; right < count && within(sums_[right] - sum); right += kBlock) {
    best = std::min(best, NearestInBlock(right, color));
  }
  return static_cast<int>(best & 0xFFFF);
}

WIN16_SEARCH_INLINE void ColorMatcher::Search(std::span<const Rgb> colors,
                                              std::span<int> nearest) const {
  for (std::size_t i = 0; i < colors.size(); ++i) {
    int exact = exact_.Find(colors[i]);
    nearest[i] = exact >= 0 ? exact : NearestBySum(colors[i]);
  }
}

// The same search compiled once for each CPU path.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ColorMatcher::SearchAvx512(
    std::span<const Rgb> colors, std::span<int> nearest) const {
  Search(colors, nearest);
}

__attribute__((target("avx2"))) void ColorMatcher::SearchAvx2(std::span<const Rgb> colors,
                                                              std::span<int> nearest) const {
  Search(colors, nearest);
}

void ColorMatcher::NearestOfEach(std::span<const Rgb> colors, std::span<int> nearest) const {
  switch (ActiveCpuPath()) {
    case CpuPath::Avx512:
      return SearchAvx512(colors, nearest);
    case CpuPath::Avx2:
      return SearchAvx2(colors, nearest);
    case CpuPath::Scalar:
      return Search(colors, nearest);
  }
}

int ColorMatcher::Nearest(Rgb color) const {
  int nearest;
  NearestOfEach({&color, 1}, {&nearest, 1});
  return nearest;
}

InverseColorMap::InverseColorMap(const ColorMatcher& matcher, std::span<const BYTE> pixels)
    : map_(kSize) {
  // Each 5-bit level stands for the 8-bit value that repeats its top bits in the low ones.
  auto expand = [](int level) { return static_cast<BYTE>(level << 3 | level >> 2); };
  for (int key = 0; key < kSize; ++key) {
    Rgb color{expand(key >> 10), expand((key >> 5) & 31), expand(key & 31)};
    map_[key] = pixels[matcher.Nearest(color)];
  }
}

}  // namespace win16
