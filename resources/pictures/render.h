// Drawing whole pictures: a shading function evaluated at every pixel, and shapes painted
// over it with edges smoothed by their distance fields.
#pragma once

#include <functional>

#include "image.h"

// A colour for every point of the picture, in pixel units with y pointing down.
using ShadeFunction = std::function<Rgb(Vec2)>;

// The picture shaded with four samples per pixel on a rotated grid, rows shared among threads.
Image Shade(int width, int height, const ShadeFunction& shade);

// The signed distance in pixels from a point to a shape's edge, negative inside.
using DistanceFunction = std::function<double(Vec2)>;

struct Bounds {
  double left, top, right, bottom;
};

// Paints a shape over the image, each pixel covered in proportion to how far inside it lies.
void Paint(Image& image, Bounds bounds, const DistanceFunction& distance,
           const ShadeFunction& shade, double opacity = 1);
inline void Paint(Image& image, Bounds bounds, const DistanceFunction& distance, Rgb colour,
                  double opacity = 1) {
  Paint(
      image, bounds, distance, [colour](Vec2) { return colour; }, opacity);
}

// Distance functions of the shapes the scenes paint.
double CircleDistance(Vec2 p, Vec2 centre, double radius);
double EllipseDistance(Vec2 p, Vec2 centre, double radius_x, double radius_y, double angle = 0);
// A segment with round ends, its width tapering from `width_a` at `a` to `width_b` at `b`.
double StrokeDistance(Vec2 p, Vec2 a, Vec2 b, double width_a, double width_b);
double PolygonDistance(Vec2 p, std::initializer_list<Vec2> corners);
