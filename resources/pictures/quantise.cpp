/*
 * Reduces a picture to 256 colours and picks an index for each pixel. ColourHistogram condenses
 * the pixels into weighted colours, and FitColours turns those into table entries, starting from
 * MedianCut and refining by repeated averaging. Dither then chooses indices against one or more
 * views of a table, with an ErrorRows for each view carrying the rounding error to pixels not yet
 * visited. RmsError measures how far a result lies from its source.
 */
#include "quantise.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

double Channel(const WeightedColour& c, int axis) {
  return axis == 0 ? c.r : axis == 1 ? c.g : c.b;
}

double Distance2(const WeightedColour& c, Rgb8 e) {
  double dr = c.r - e.r, dg = c.g - e.g, db = c.b - e.b;
  return dr * dr + dg * dg + db * db;
}

Rgb8 Round(double r, double g, double b) {
  auto channel = [](double v) { return uint8_t(std::clamp(std::lround(v), 0l, 255l)); };
  return {channel(r), channel(g), channel(b)};
}

// A group of colours that will share one table entry. The statistics are computed once in MakeBox,
// so choosing the next box to split needs no rescan.
struct Box {
  std::vector<WeightedColour> colours;
  double error = 0;  // weighted squared spread about the mean
  int widest_axis = 0;
  Rgb8 mean;
};

// Needs colours with a positive total weight, because the means divide by it.
Box MakeBox(std::vector<WeightedColour> colours) {
  Box box;
  double weight = 0, sum[3] = {}, sum2[3] = {};
  for (const WeightedColour& c : colours) {
    weight += c.weight;
    for (int axis = 0; axis < 3; ++axis) {
      sum[axis] += c.weight * Channel(c, axis);
      sum2[axis] += c.weight * Channel(c, axis) * Channel(c, axis);
    }
  }
  double best = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // Weighted sum of squares less the squared sum over the weight. Values 0 and 10 with weight 1
    // each give 100 - 100 / 2 = 50.
    double spread = sum2[axis] - sum[axis] * sum[axis] / weight;
    box.error += spread;
    if (spread > best) best = spread, box.widest_axis = axis;
  }
  box.mean = Round(sum[0] / weight, sum[1] / weight, sum[2] / weight);
  box.colours = std::move(colours);
  return box;
}

// Splits boxes at the weighted median of their widest axis, the most spread-out box first.
std::vector<Rgb8> MedianCut(std::span<const WeightedColour> colours, int count) {
  std::vector<Box> boxes;
  boxes.push_back(MakeBox({colours.begin(), colours.end()}));
  while (int(boxes.size()) < count) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.error < b.error; });
    // A single colour cannot be divided, so cutting stops early and the padding below makes up the
    // count.
    if (widest->colours.size() < 2) break;
    int axis = widest->widest_axis;
    std::vector<WeightedColour> sorted = std::move(widest->colours);
    std::stable_sort(sorted.begin(), sorted.end(), [axis](const auto& a, const auto& b) {
      return Channel(a, axis) < Channel(b, axis);
    });
    double total = 0, below = 0;
    for (const WeightedColour& c : sorted) total += c.weight;
    size_t split = 0;
    // Takes colours while the lower part holds at most half the weight. Weights 1, 1, 6 split
    // after the second; 6, 1, 1 stop at zero, which the clamp raises to 1.
    while (split < sorted.size() && below + sorted[split].weight <= total / 2) {
      below += sorted[split++].weight;
    }
    // Both halves must be non-empty, or MakeBox would divide by zero.
    split = std::clamp<size_t>(split, 1, sorted.size() - 1);
    Box low = MakeBox({sorted.begin(), sorted.begin() + long(split)});
    Box high = MakeBox({sorted.begin() + long(split), sorted.end()});
    *widest = std::move(low);
    // Pushing can reallocate the vector and invalidate the iterator, so the low half has to be
    // stored first.
    boxes.push_back(std::move(high));
  }
  std::vector<Rgb8> means;
  for (const Box& box : boxes) means.push_back(box.mean);
  // Callers rely on exactly count entries. In FitColours, padding entries that attract no colour
  // are moved to useful places.
  means.resize(size_t(count), Rgb8{});
  return means;
}

}  // namespace

std::vector<WeightedColour> ColourHistogram(std::span<const Rgb8> pixels) {
  std::map<int, WeightedColour> bins;
  for (Rgb8 p : pixels) {
    // Six bits per channel side by side: (255, 128, 3) gives 63, 32 and 0. The ordered map also
    // makes the output order independent of pixel order.
    WeightedColour& bin = bins[(p.r >> 2) << 12 | (p.g >> 2) << 6 | (p.b >> 2)];
    bin.r += p.r, bin.g += p.g, bin.b += p.b, bin.weight += 1;
  }
  std::vector<WeightedColour> colours;
  for (auto& [key, bin] : bins) {
    colours.push_back({bin.r / bin.weight, bin.g / bin.weight, bin.b / bin.weight, bin.weight});
  }
  return colours;
}

std::vector<Rgb8> FitColours(std::span<const WeightedColour> colours, std::span<const Rgb8> fixed,
                             int count) {
  std::vector<Rgb8> centres = MedianCut(colours, count);
  // Movable centres come first and fixed colours after them. Fixed ones compete for colours below,
  // but the update loop stops at centres.size(), so they never move.
  std::vector<Rgb8> all(centres);
  all.insert(all.end(), fixed.begin(), fixed.end());
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<WeightedColour> sums(all.size(), WeightedColour{0, 0, 0, 0});
    double worst_error = -1;
    const WeightedColour* worst = nullptr;
    for (const WeightedColour& c : colours) {
      size_t nearest = 0;
      double best = 1e300;
      for (size_t i = 0; i < all.size(); ++i) {
        double d = Distance2(c, all[i]);
        if (d < best) best = d, nearest = i;
      }
      WeightedColour& sum = sums[nearest];
      sum.r += c.weight * c.r, sum.g += c.weight * c.g, sum.b += c.weight * c.b;
      sum.weight += c.weight;
      // The error is weighted by pixel count: a squared distance of 100 over 2 pixels outranks 150
      // over one.
      if (best * c.weight > worst_error) worst_error = best * c.weight, worst = &c;
    }
    // Idle centres all land on the same colour in one round. In the next, the strict comparison
    // gives it to the lowest index, and the other duplicates move on.
    for (size_t i = 0; i < centres.size(); ++i) {
      const WeightedColour& sum = sums[i];
      // A centre that serves nobody moves to the colour served worst.
      all[i] = sum.weight > 0 ? Round(sum.r / sum.weight, sum.g / sum.weight, sum.b / sum.weight)
                              : Round(worst->r, worst->g, worst->b);
    }
  }
  return {all.begin(), all.begin() + count};
}

int NearestEntry(const ColourTable& table, Rgb8 colour) {
  // The largest possible squared distance is 3 * 255 * 255 = 195075, so the first entry always
  // replaces this start value.
  int nearest = 0, best = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    int dr = table[size_t(i)].r - colour.r, dg = table[size_t(i)].g - colour.g,
        db = table[size_t(i)].b - colour.b;
    int d = dr * dr + dg * dg + db * db;
    if (d < best) best = d, nearest = i;
  }
  return nearest;
}

namespace {

// The error each view still owes to the current and the next row, with a spare column on
// each side.
class ErrorRows {
 public:
  // At shifts x by one, so a spread past either end of the row lands in a spare column that is
  // never read back.
  explicit ErrorRows(int width) : current_(size_t(width) + 2), next_(size_t(width) + 2) {}
  const std::array<double, 3>& At(int x) const { return current_[size_t(x) + 1]; }
  void Spread(int x, int step, const double error[3], double strength) {
    for (size_t c = 0; c < 3; ++c) {
      // The clamp stops error piling up where no entry comes close. At strength 0.8 an error of 80
      // counts as 64, e is 3.2, and the next pixel receives 22.4.
      double e = std::clamp(error[c], -64.0, 64.0) * strength / 16;
      current_[size_t(x + step) + 1][c] += e * 7;
      next_[size_t(x - step) + 1][c] += e * 3;
      next_[size_t(x) + 1][c] += e * 5;
      next_[size_t(x + step) + 1][c] += e * 1;
    }
  }
  // After the swap, next_ holds the finished row's spent error and must be cleared before new
  // error is added.
  void NextRow() {
    std::swap(current_, next_);
    std::fill(next_.begin(), next_.end(), std::array<double, 3>{});
  }

 private:
  std::vector<std::array<double, 3>> current_, next_;
};

}  // namespace

std::vector<uint8_t> Dither(std::span<const Rgb8> pixels, int width, int height,
                            std::span<const DitherView> views, double strength) {
  std::vector<uint8_t> indices(pixels.size());
  std::vector<ErrorRows> errors(views.size(), ErrorRows(width));
  std::vector<std::array<double, 3>> wanted(views.size());
  for (int y = 0; y < height; ++y) {
    bool rightward = y % 2 == 0;
    // Alternate rows run backwards; mirroring the spread with step keeps the largest share going
    // to the pixel visited next.
    int step = rightward ? 1 : -1;
    for (int i = 0; i < width; ++i) {
      int x = rightward ? i : width - 1 - i;
      size_t at = size_t(y) * size_t(width) + size_t(x);
      Rgb8 source = pixels[at];
      for (size_t v = 0; v < views.size(); ++v) {
        const auto& carried = errors[v].At(x);
        wanted[v] = {source.r + carried[0], source.g + carried[1], source.b + carried[2]};
      }
      int best = 0;
      double best_cost = 1e300;
      for (int entry = 0; entry < 256; ++entry) {
        // Costs add up across views, so a compromise can win: 40 + 40 beats 0 + 100. On a tie the
        // lowest index stays.
        double cost = 0;
        for (size_t v = 0; v < views.size(); ++v) {
          Rgb8 shown = views[v].shows[size_t(entry)];
          double dr = wanted[v][0] - shown.r, dg = wanted[v][1] - shown.g,
                 db = wanted[v][2] - shown.b;
          cost += views[v].weight * (dr * dr + dg * dg + db * db);
        }
        if (cost < best_cost) best_cost = cost, best = entry;
      }
      indices[at] = uint8_t(best);
      // One index is shared, but each view shows it as its own colour and so carries a different
      // error onward.
      for (size_t v = 0; v < views.size(); ++v) {
        Rgb8 shown = views[v].shows[size_t(best)];
        double error[3] = {wanted[v][0] - shown.r, wanted[v][1] - shown.g, wanted[v][2] - shown.b};
        errors[v].Spread(x, step, error, strength);
      }
    }
    for (ErrorRows& rows : errors) rows.NextRow();
  }
  return indices;
}

// Needs a non-empty reference and at least as many shown pixels. A difference of 3 in every
// channel gives exactly 3.
double RmsError(std::span<const Rgb8> reference, std::span<const Rgb8> shown) {
  double sum = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    double dr = reference[i].r - shown[i].r, dg = reference[i].g - shown[i].g,
           db = reference[i].b - shown[i].b;
    sum += dr * dr + dg * dg + db * db;
  }
  return std::sqrt(sum / (3.0 * double(reference.size())));
}
