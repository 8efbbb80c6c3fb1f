/*
 * Scales a photo in two passes, across and then down, each driven by a table of weights worked out
 * beforehand. ScaleToPicture turns the framing into either a centred region that fills the whole
 * output, or a whole photo scaled smaller and copied into the middle. ScaleRegion asks MakeTaps
 * for one table per axis and applies them to rows of three interleaved floats. Sizes must be above
 * zero, since they are divided by.
 */
#include "resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kLobes = 3;

double Sinc(double x) {
  // The limit at zero, where the division below would give NaN.
  if (x == 0) return 1;
  double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

double Lanczos(double x) {
  return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0;
}

// For each output sample, the source samples it draws on and their weights (summing to 1).
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // `width` per output sample
  int width = 0;
};

// Output samples 0..outCount-1 cover source positions start..start+span. When shrinking, the
// filter widens with the scale, so every source sample counts and none aliases.
Taps MakeTaps(int sourceCount, double start, double span, int outCount) {
  // Source samples per output sample. Shrinking 4000 to 1000 gives scale 4, radius 12 and 25
  // weight slots; enlarging keeps stretch at 1, so radius 3 and 7 slots.
  double scale = span / outCount;
  double stretch = std::max(1.0, scale);
  double radius = kLobes * stretch;
  Taps taps;
  taps.width = int(std::ceil(radius)) * 2 + 1;
  taps.first.resize(std::size_t(outCount));
  taps.count.resize(std::size_t(outCount));
  taps.weights.assign(std::size_t(outCount) * std::size_t(taps.width), 0.0f);
  for (int i = 0; i < outCount; ++i) {
    // Samples are taken at pixel centres, hence the two halves. Shrinking 8 to 4 puts output 0 at
    // 0.5, midway between source samples 0 and 1.
    double centre = start + (i + 0.5) * scale - 0.5;
    // Near an edge the filter reaches past the photo; those taps are dropped, not repeated from
    // the edge pixel.
    int low = std::max(0, int(std::ceil(centre - radius)));
    int high = std::min(sourceCount - 1, int(std::floor(centre + radius)));
    high = std::min(high, low + taps.width - 1);
    float* weights = &taps.weights[std::size_t(i) * std::size_t(taps.width)];
    double total = 0;
    for (int s = low; s <= high; ++s) {
      double weight = Lanczos((s - centre) / stretch);
      weights[s - low] = float(weight);
      total += weight;
    }
    // Sampled weights do not add up to exactly 1, less so where taps were dropped at an edge.
    // Dividing by their sum keeps an even area at its own brightness right up to the border.
    for (int s = 0; s <= high - low; ++s) weights[s] = float(weights[s] / total);
    taps.first[std::size_t(i)] = low;
    taps.count[std::size_t(i)] = high - low + 1;
  }
  return taps;
}

// The region start..start+span of the photo (in source pixels) scaled to out × outHeight.
LinearImage ScaleRegion(const LinearImage& photo, double left, double top, double spanX,
                        double spanY, int outWidth, int outHeight) {
  Taps across = MakeTaps(photo.width, left, spanX, outWidth);
  Taps down = MakeTaps(photo.height, top, spanY, outHeight);
  // Across first, for the rows the vertical pass reads.
  int firstRow = down.first.front();
  // Neither end of the tap range moves back as the output row grows, so the first row's start and
  // the last row's end bound all the rows needed. `wide` holds just these, so its row 0 is source
  // row firstRow.
  int lastRow = down.first.back() + down.count.back() - 1;
  LinearImage wide(outWidth, lastRow - firstRow + 1);
  for (int y = firstRow; y <= lastRow; ++y) {
    const float* row = photo.Pixel(0, y);
    float* out = wide.Pixel(0, y - firstRow);
    for (int x = 0; x < outWidth; ++x, out += 3) {
      const float* weights = &across.weights[std::size_t(x) * std::size_t(across.width)];
      const float* in = row + std::size_t(across.first[std::size_t(x)]) * 3;
      float r = 0, g = 0, b = 0;
      for (int t = 0; t < across.count[std::size_t(x)]; ++t, in += 3) {
        r += in[0] * weights[t];
        g += in[1] * weights[t];
        b += in[2] * weights[t];
      }
      out[0] = r;
      out[1] = g;
      out[2] = b;
    }
  }
  LinearImage scaled(outWidth, outHeight);
  for (int y = 0; y < outHeight; ++y) {
    const float* weights = &down.weights[std::size_t(y) * std::size_t(down.width)];
    float* out = scaled.Pixel(0, y);
    for (int t = 0; t < down.count[std::size_t(y)]; ++t) {
      const float* in = wide.Pixel(0, down.first[std::size_t(y)] - firstRow + t);
      // Adds to what is already there, so it relies on a new LinearImage starting at zero.
      for (int i = 0; i < outWidth * 3; ++i) out[i] += in[i] * weights[t];
    }
    // The filter has negative lobes, so sums can pass 0 or 1 beside a sharp edge. Clamping waits
    // until both passes are done, so the overshoot of the first still counts in the second.
    for (int i = 0; i < outWidth * 3; ++i) out[i] = std::clamp(out[i], 0.0f, 1.0f);
  }
  return scaled;
}

}  // namespace

LinearImage ScaleToPicture(const LinearImage& photo, int width, int height, Framing framing) {
  double across = double(width) / photo.width;
  double down = double(height) / photo.height;
  if (framing == Framing::Fill) {
    // The larger scale makes the photo cover both sides. For 6000x4000 to 640x480 it is 0.12, so a
    // region about 5333 wide and 4000 high is read, starting about 333 from the left.
    double scale = std::max(across, down);
    double spanX = width / scale;
    double spanY = height / scale;
    return ScaleRegion(photo, (photo.width - spanX) / 2, (photo.height - spanY) / 2, spanX, spanY,
                       width, height);
  }
  // The smaller scale keeps the whole photo inside. The same 6000x4000 photo becomes 640x427, with
  // 26 rows above it and 27 below.
  double scale = std::min(across, down);
  // At least 1, so that a very narrow photo does not round away to nothing; at most the frame, so
  // that the copy below stays inside it.
  int innerWidth = std::clamp(int(std::lround(photo.width * scale)), 1, width);
  int innerHeight = std::clamp(int(std::lround(photo.height * scale)), 1, height);
  LinearImage inner = ScaleRegion(photo, 0, 0, photo.width, photo.height, innerWidth, innerHeight);
  LinearImage framed(width, height);
  int left = (width - innerWidth) / 2;
  int top = (height - innerHeight) / 2;
  for (int y = 0; y < innerHeight; ++y) {
    std::copy_n(inner.Pixel(0, y), std::size_t(innerWidth) * 3, framed.Pixel(left, top + y));
  }
  return framed;
}
