// Deterministic noise and random numbers: every scene draws from fixed seeds, so the
// pictures come out the same on every run.
#pragma once

#include <cstdint>

#include "image.h"

// A well-mixed 32-bit hash of a lattice point.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);
// The hash of a lattice point as a number in [0, 1).
double Random01(int32_t x, int32_t y, uint32_t seed);

// Smooth gradient noise, roughly in [-1, 1], with features about one unit apart.
double Noise(Vec2 p, uint32_t seed);
// Octaves of noise, each twice as fine and `gain` as strong as the one before; in [-1, 1].
double Fbm(Vec2 p, uint32_t seed, int octaves, double gain = 0.5);
// Sharp-crested noise for mountain ridges and the like, in [0, 1].
double RidgedFbm(Vec2 p, uint32_t seed, int octaves, double gain = 0.5);

// A small sequential random source for placing painted shapes.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  double Uniform();  // [0, 1)
  double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
  bool Chance(double probability) { return Uniform() < probability; }

 private:
  uint64_t state_;
};
