/*
 * Renders images in two ways. Shade fills a whole picture by averaging several samples per pixel,
 * with rows divided among threads. Paint then blends a shape over an existing image, using a
 * signed distance in pixels to find how much of each pixel is covered. The distance functions
 * below supply those values, negative inside the shape.
 */
#include "render.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "shading.h"

namespace {

// With 4 threads, worker 1 takes rows 1, 5, 9 and so on. No row is shared, so callers may write
// their own row without locking, but the callback must tolerate concurrent calls.
void ForEachRow(int height, const std::function<void(int)>& row) {
  // hardware_concurrency may return 0 when the count is unknown; the clamp still leaves one
  // worker.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int y = int(t); y < height; y += int(threads)) row(y);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

Image Shade(int width, int height, const ShadeFunction& shade) {
  static constexpr Vec2 kSamples[] = {
      {-0.375, -0.125}, {0.125, -0.375}, {0.375, 0.125}, {-0.125, 0.375}};
  Image image(width, height);
  ForEachRow(height, [&](int y) {
    for (int x = 0; x < width; ++x) {
      Rgb sum;
      for (Vec2 offset : kSamples) sum = sum + shade(Vec2{x + 0.5, y + 0.5} + offset);
      image.At(x, y) = sum * 0.25;
    }
  });
  return image;
}

void Paint(Image& image, Bounds bounds, const DistanceFunction& distance,
           const ShadeFunction& shade, double opacity) {
  // The extra pixel leaves room for the smoothed edge, and the limits keep writes inside the
  // image.
  int left = std::max(0, int(std::floor(bounds.left)) - 1);
  int top = std::max(0, int(std::floor(bounds.top)) - 1);
  int right = std::min(image.width, int(std::ceil(bounds.right)) + 1);
  int bottom = std::min(image.height, int(std::ceil(bounds.bottom)) + 1);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      Vec2 p{x + 0.5, y + 0.5};
      // A pixel centre on the edge is half covered, one a quarter pixel outside gets 0.25, and
      // from half a pixel outside nothing is painted.
      double coverage = Clamp01(0.5 - distance(p)) * opacity;
      if (coverage > 0) image.At(x, y) = Mix(image.At(x, y), shade(p), coverage);
    }
  }
}

double CircleDistance(Vec2 p, Vec2 centre, double radius) {
  return Length(p - centre) - radius;
}

double EllipseDistance(Vec2 p, Vec2 centre, double radius_x, double radius_y, double angle) {
  Vec2 d = p - centre;
  double c = std::cos(angle), s = std::sin(angle);
  Vec2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
  // Scaling the distance to the unit circle by the gradient's length keeps the edge one pixel wide.
  double kx = local.x / radius_x, ky = local.y / radius_y;
  double k = std::hypot(kx, ky);
  double gradient = std::hypot(kx / radius_x, ky / radius_y);
  // At the centre the gradient vanishes, so the division below is avoided by returning the depth
  // to the nearer edge.
  if (gradient < 1e-9) return -std::min(radius_x, radius_y);
  return k * (k - 1) / gradient;
}

double StrokeDistance(Vec2 p, Vec2 a, Vec2 b, double width_a, double width_b) {
  Vec2 ab = b - a, ap = p - a;
  double length2 = ab.x * ab.x + ab.y * ab.y;
  // When both ends coincide, t stays 0 and the stroke becomes a dot of width_a.
  double t = length2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / length2) : 0;
  return Length(ap - ab * t) - Mix(width_a, width_b, t) / 2;
}

double PolygonDistance(Vec2 p, std::initializer_list<Vec2> corners) {
  const Vec2* v = corners.begin();
  size_t n = corners.size();
  double nearest2 = 1e300;
  bool inside = false;
  // j trails i and starts at the last corner, which closes the outline. Neighbouring corners must
  // differ, since the projection divides by the edge's squared length.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 edge = v[j] - v[i], w = p - v[i];
    double t = Clamp01((w.x * edge.x + w.y * edge.y) / (edge.x * edge.x + edge.y * edge.y));
    Vec2 off = w - edge * t;
    nearest2 = std::min(nearest2, off.x * off.x + off.y * off.y);
    // Horizontal edges never satisfy this test, so the slope division below cannot hit zero. An
    // odd number of crossings to the right means inside, whichever way the corners run.
    bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
    if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return inside ? -std::sqrt(nearest2) : std::sqrt(nearest2);
}
