/*
 * Produces repeatable pseudo-random values and builds smooth noise from them. Hash scrambles a
 * lattice point and seed, and its result picks the gradient at each corner of the cell that Noise
 * blends across. Fbm and RidgedFbm add up Noise over finer octaves, giving each octave its own
 * seed. Random stands apart: it advances a private state, so its results depend on the order of
 * calls.
 */
#include "noise.h"

#include <cmath>
#include <numbers>

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= uint32_t(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double Random01(int32_t x, int32_t y, uint32_t seed) {
  return Hash(x, y, seed) / 4294967296.0;
}

namespace {

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// creases.
double Fade(double t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// Sixteen evenly spread unit gradients: enough directions to hide the lattice.
Vec2 Gradient(int32_t x, int32_t y, uint32_t seed) {
  static const auto kGradients = [] {
    struct Table {
      Vec2 v[16];
    } table;
    for (int i = 0; i < 16; ++i) {
      double angle = (i + 0.5) * 2 * std::numbers::pi / 16;
      table.v[i] = {std::cos(angle), std::sin(angle)};
    }
    return table;
  }();
  // The top four bits of the hash give 0 to 15, exactly the table's range.
  return kGradients.v[Hash(x, y, seed) >> 28];
}

double Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Each octave is turned a little against the last so their lattices never line up.
Vec2 NextOctave(Vec2 p) {
  // 0.64 + 0.36 = 1, so this is a pure rotation and only the factor 2.0 changes the scale.
  constexpr double kCos = 0.8, kSin = 0.6;
  return {2.0 * (kCos * p.x - kSin * p.y) + 17.31, 2.0 * (kSin * p.x + kCos * p.y) - 5.79};
}

}  // namespace

double Noise(Vec2 p, uint32_t seed) {
  // Floor, unlike a plain cast, also works left of zero: -0.25 falls in cell -1 with tx = 0.75.
  double fx = std::floor(p.x), fy = std::floor(p.y);
  auto x0 = int32_t(fx), y0 = int32_t(fy);
  double tx = p.x - fx, ty = p.y - fy;
  double n00 = Dot(Gradient(x0, y0, seed), {tx, ty});
  double n10 = Dot(Gradient(x0 + 1, y0, seed), {tx - 1, ty});
  double n01 = Dot(Gradient(x0, y0 + 1, seed), {tx, ty - 1});
  double n11 = Dot(Gradient(x0 + 1, y0 + 1, seed), {tx - 1, ty - 1});
  double u = Fade(tx), v = Fade(ty);
  double bottom = n00 + (n10 - n00) * u, top = n01 + (n11 - n01) * u;
  return 1.4 * (bottom + (top - bottom) * v);
}

double Fbm(Vec2 p, uint32_t seed, int octaves, double gain) {
  double sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * Noise(p, seed + uint32_t(i));
    total += amplitude;
    amplitude *= gain;
    p = NextOctave(p);
  }
  return sum / total;
}

double RidgedFbm(Vec2 p, uint32_t seed, int octaves, double gain) {
  double sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // The crest lies where the noise crosses zero; squaring narrows it.
    double ridge = 1 - std::abs(Noise(p, seed + uint32_t(i)));
    sum += amplitude * ridge * ridge;
    total += amplitude;
    amplitude *= gain;
    p = NextOctave(p);
  }
  return sum / total;
}

double Random::Uniform() {
  // SplitMix64.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
  return double(z >> 11) / 9007199254740992.0;
}
