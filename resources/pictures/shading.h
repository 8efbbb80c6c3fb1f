// Small shading helpers shared by the scenes.
#pragma once

#include <cmath>
#include <initializer_list>

#include "image.h"

inline double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
inline double Mix(double a, double b, double t) {
  return a + (b - a) * t;
}
inline Rgb Mix(Rgb a, Rgb b, double t) {
  return a + (b - a) * t;
}
inline double Length(Vec2 v) {
  return std::hypot(v.x, v.y);
}

inline double SmoothStep(double edge0, double edge1, double v) {
  double t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// A colour from 0–255 components, for writing palettes in the scenes readably.
constexpr Rgb Rgb255(double r, double g, double b) {
  return {r / 255, g / 255, b / 255};
}

struct ColourStop {
  double at;
  Rgb colour;
};

// Linear interpolation through stops given in increasing order of `at`.
Rgb Ramp(std::initializer_list<ColourStop> stops, double t);

// Light that adds a soft halo around a point: 1 at the centre, falling off with `radius`.
inline double Glow(Vec2 p, Vec2 centre, double radius) {
  return std::exp(-Length(p - centre) / radius);
}
