// Stars for the night scenes: points scattered over a grid, each with its own brightness
// and colour, drawn as tiny soft discs.
#pragma once

#include <cstdint>

#include "image.h"

struct StarLayer {
  double spacing;     // pixels between grid cells, one star candidate per cell
  double density;     // share of cells holding a star
  double brightness;  // of the brightest stars of the layer
  double radius;      // of a star's soft disc, in pixels
  uint32_t seed;
};

// The light the layer's stars add at a point.
Rgb Stars(Vec2 p, const StarLayer& layer);
