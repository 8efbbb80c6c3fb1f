/*
 * Reduces the pixels of all pictures to weighted points, one for each occupied colour bin, and
 * searches for the free colours over those points alone, so a round's cost follows the number of
 * occupied bins and not of pixels. Gather makes the points, MedianCut reorders them in place and
 * gives the starting centres, and FitFreeColours refines these in parallel rounds of SumNearest.
 * The centre array holds the free centres first and the fixed ones after them; only the free part
 * is moved and returned.
 */
#include "colour_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "nearest_colour.h"
#include "parallel.h"

namespace {

constexpr int kBinBits = 6;
constexpr std::size_t kBins = std::size_t{1} << (3 * kBinBits);
// Past this many rounds the table moves by less than a level of any channel.
constexpr int kRounds = 24;

struct Point {
  float c[3];
  float weight;
};

struct Bin {
  std::uint32_t count = 0;
  std::uint32_t sum[3] = {};
};

// Joins the top six bits of each channel, red highest: 255, 128, 4 become 63, 32, 1, and 63 × 4096
// + 32 × 64 + 1 is bin 260097.
std::size_t BinOf(const uint8_t* rgb) {
  constexpr int drop = 8 - kBinBits;
  return std::size_t(rgb[0] >> drop) << (2 * kBinBits) | std::size_t(rgb[1] >> drop) << kBinBits |
         std::size_t(rgb[2] >> drop);
}

// Every pixel of every picture, binned. Each processor counts the pixels of one range of bins,
// so that the bins are held once, not once a processor.
std::vector<Point> Gather(std::span<const Rgb8Image> pictures) {
  const std::size_t ranges = UsableProcessors();
  // Rounded up so that the ranges cover all 262144 bins: with 12 processors each takes 21846, and
  // the last is cut to 21838.
  const std::size_t binsEach = (kBins + ranges - 1) / ranges;
  std::vector<std::vector<Point>> found(ranges);
  ForEachIndex(ranges, [&](std::size_t range) {
    const std::size_t first = range * binsEach;
    const std::size_t end = std::min(kBins, first + binsEach);
    std::vector<Bin> bins(end - first);
    for (const Rgb8Image& picture : pictures) {
      for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
        const std::size_t bin = BinOf(&picture.rgb[i]);
        // Every task reads every pixel and drops those of other ranges, so no bin is written by
        // two tasks and no lock is needed.
        if (bin < first || bin >= end) continue;
        Bin& counted = bins[bin - first];
        ++counted.count;
        for (int c = 0; c < 3; ++c) counted.sum[c] += picture.rgb[i + std::size_t(c)];
      }
    }
    for (const Bin& bin : bins) {
      if (bin.count == 0) continue;
      const float n = float(bin.count);
      found[range].push_back({{bin.sum[0] / n, bin.sum[1] / n, bin.sum[2] / n}, n});
    }
  });
  std::vector<Point> points;
  for (const std::vector<Point>& part : found)
    points.insert(points.end(), part.begin(), part.end());
  return points;
}

struct Box {
  std::span<Point> points;
  double error = 0;  // weighted squared spread about the mean
  int axis = 0;      // the widest
  std::array<float, 3> mean{};
};

Box MakeBox(std::span<Point> points) {
  Box box{points};
  double weight = 0, sum[3] = {}, sum2[3] = {};
  for (const Point& p : points) {
    weight += p.weight;
    for (int c = 0; c < 3; ++c) {
      sum[c] += p.weight * p.c[c];
      sum2[c] += double(p.weight) * p.c[c] * p.c[c];
    }
  }
  double widest = -1;
  for (int c = 0; c < 3; ++c) {
    // The spread is Σwx² − (Σwx)² / Σw, which needs only one pass over the points: two points of
    // weight 1 at 10 and 20 give 500 − 900 / 2 = 50, that is 25 for each about their mean of 15.
    const double spread = sum2[c] - sum[c] * sum[c] / weight;
    box.error += spread;
    if (spread > widest) widest = spread, box.axis = c;
    box.mean[std::size_t(c)] = float(sum[c] / weight);
  }
  return box;
}

// Splits the box of most spread at the weighted median of its widest axis until there are
// `count` boxes (or no box has two points); their means are the first guess.
std::vector<std::array<float, 3>> MedianCut(std::vector<Point>& points, int count) {
  std::vector<Box> boxes{MakeBox(points)};
  while (int(boxes.size()) < count) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.error < b.error; });
    if (widest->points.size() < 2) break;
    const int axis = widest->axis;
    std::span<Point> inside = widest->points;
    // Sorts a stretch of the caller's array in place; the boxes are disjoint stretches of it, so
    // no other box's points move.
    std::sort(inside.begin(), inside.end(),
              [axis](const Point& a, const Point& b) { return a.c[axis] < b.c[axis]; });
    double total = 0, below = 0;
    for (const Point& p : inside) total += p.weight;
    std::size_t split = 0;
    // Weights 1, 1, 6 have a half of 4 and split at 2; weights 6, 1, 1 give 0, which the clamp
    // below raises to 1 so that neither half is empty.
    while (split < inside.size() && below + inside[split].weight <= total / 2) {
      below += inside[split++].weight;
    }
    split = std::clamp<std::size_t>(split, 1, inside.size() - 1);
    *widest = MakeBox(inside.first(split));
    // Adding a box may move the vector's storage and leave `widest` dangling, so the first half is
    // stored before this; `inside` views the points, not the boxes, and stays valid.
    boxes.push_back(MakeBox(inside.subspan(split)));
  }
  std::vector<std::array<float, 3>> means;
  for (const Box& box : boxes) means.push_back(box.mean);
  return means;
}

struct Sums {
  std::vector<std::array<double, 4>> perCentre;  // weighted r, g, b and the weight
  double worstError = -1;                        // the point served worst, weighted
  std::array<float, 3> worst{};
};

// One Lloyd round's sums over `points`, every point to its nearest centre; `nearest` holds each
// point's centre of the round before, and takes this round's.
void SumNearest(std::span<const Point> points, std::span<std::size_t> nearestOf,
                std::span<const std::array<float, 3>> centres, Sums& sums) {
  const NearestColour search(centres);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point& p = points[k];
    float best;
    const std::size_t nearest = nearestOf[k] = search.Of(p.c, nearestOf[k], best);
    std::array<double, 4>& sum = sums.perCentre[nearest];
    for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += double(p.weight) * p.c[c];
    sum[3] += p.weight;
    if (double(best) * p.weight > sums.worstError) {
      sums.worstError = double(best) * p.weight;
      sums.worst = {p.c[0], p.c[1], p.c[2]};
    }
  }
}

Rgb8 Rounded(const std::array<float, 3>& colour) {
  auto channel = [](float v) { return uint8_t(std::clamp(std::lround(v), 0l, 255l)); };
  return {channel(colour[0]), channel(colour[1]), channel(colour[2])};
}

}  // namespace

std::vector<Rgb8> FitFreeColours(std::span<const Rgb8Image> pictures, std::span<const Rgb8> fixed,
                                 int count) {
  std::vector<Point> points = Gather(pictures);
  std::vector<std::array<float, 3>> centres = MedianCut(points, count);
  // A cut that ended early is padded with copies of its last centre, so that the fixed colours
  // begin exactly at index `count`, as the update loop below relies on.
  centres.resize(std::size_t(count), centres.empty() ? std::array<float, 3>{} : centres.back());
  for (const Rgb8& colour : fixed)
    centres.push_back({float(colour.r), float(colour.g), float(colour.b)});

  const std::size_t shareCount = std::min<std::size_t>(points.size(), UsableProcessors() * 4);
  // Rounded up, so the last shares can be empty: 10 points in 8 shares make a step of 2, and
  // shares 5 to 7 are held to start 10 and size 0.
  const std::size_t step = std::max<std::size_t>(1, (points.size() + shareCount - 1) / shareCount);
  std::vector<Sums> shares(shareCount);
  std::vector<std::size_t> nearestOf(points.size());
  for (int round = 0; round < kRounds; ++round) {
    ForEachIndex(shareCount, [&](std::size_t s) {
      // Sums start from zero every round. Each task writes only its own share and its own stretch
      // of `nearestOf`, and `centres` does not change while the tasks run.
      shares[s] = Sums{std::vector<std::array<double, 4>>(centres.size())};
      const std::size_t first = std::min(points.size(), s * step);
      const std::size_t size = std::min(step, points.size() - first);
      SumNearest(std::span(points).subspan(first, size), std::span(nearestOf).subspan(first, size),
                 centres, shares[s]);
    });
    Sums total{std::vector<std::array<double, 4>>(centres.size())};
    for (const Sums& share : shares) {
      for (std::size_t i = 0; i < centres.size(); ++i) {
        for (std::size_t c = 0; c < 4; ++c) total.perCentre[i][c] += share.perCentre[i][c];
      }
      if (share.worstError > total.worstError)
        total.worstError = share.worstError, total.worst = share.worst;
    }
    // The fixed centres took part in the search, so points nearest to them pull on no free centre,
    // but the loop ends before them and they never move.
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
      const std::array<double, 4>& sum = total.perCentre[i];
      // A centre that serves nobody moves to the colour served worst.
      centres[i] = sum[3] > 0 ? std::array<float, 3>{float(sum[0] / sum[3]), float(sum[1] / sum[3]),
                                                     float(sum[2] / sum[3])}
                              : total.worst;
    }
  }
  std::vector<Rgb8> colours;
  for (std::size_t i = 0; i < std::size_t(count); ++i) colours.push_back(Rounded(centres[i]));
  return colours;
}
