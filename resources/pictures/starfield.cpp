/*
 * Computes starlight at a point without storing any stars: each star is derived again from its
 * grid cell and the layer's seed, so neighbouring pixels agree on it.
 */
#include "starfield.h"

#include <cmath>

#include "noise.h"
#include "shading.h"

Rgb Stars(Vec2 p, const StarLayer& layer) {
  int cx = int(std::floor(p.x / layer.spacing)), cy = int(std::floor(p.y / layer.spacing));
  Rgb light;
  // A star near a cell's edge shines into the next cell, so the eight neighbours count too. Light
  // reaching further is cut off, which keeps `radius` small against `spacing`.
  for (int j = cy - 1; j <= cy + 1; ++j) {
    for (int i = cx - 1; i <= cx + 1; ++i) {
      if (Random01(i, j, layer.seed) >= layer.density) continue;
      Vec2 centre{(i + Random01(i, j, layer.seed + 1)) * layer.spacing,
                  (j + Random01(i, j, layer.seed + 2)) * layer.spacing};
      // Few bright stars, many faint ones.
      double strength = layer.brightness * std::pow(Random01(i, j, layer.seed + 3), 3);
      double d = Length(p - centre) / layer.radius;
      double temperature = Random01(i, j, layer.seed + 4);
      Rgb tint = Ramp({{0.0, Rgb255(255, 200, 160)},
                       {0.4, Rgb255(255, 244, 230)},
                       {1.0, Rgb255(180, 204, 255)}},
                      temperature);
      light = light + tint * (strength * std::exp(-d * d));
    }
  }
  return light;
}
