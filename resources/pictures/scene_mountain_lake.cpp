// Dawn over a mountain lake: alpenglow on the snow, pines on the far shore, mist on the water
// and the whole scene mirrored in gentle ripples.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

constexpr double kWaterline = 300;
constexpr Vec2 kSun{446, 226};

// Sunlight scattered in the morning air, strongest around the sun.
Rgb SunHalo(Vec2 p) {
  double d = Length(p - kSun);
  return Rgb255(255, 170, 100) * (0.40 * std::exp(-d / 120)) +
         Rgb255(255, 232, 190) * (0.75 * std::exp(-d / 18));
}

// The lake's mirror leaves out the sun's disc: the glitter below the sun stands for it.
enum class SunDisc { kShown, kLeftToGlitter };

Rgb Sky(Vec2 p, SunDisc disc) {
  double t = p.y / kWaterline;
  Rgb sky = Ramp({{0.00, Rgb255(22, 32, 84)},
                  {0.28, Rgb255(64, 70, 136)},
                  {0.52, Rgb255(160, 108, 150)},
                  {0.72, Rgb255(238, 150, 116)},
                  {0.86, Rgb255(255, 196, 132)},
                  {1.00, Rgb255(255, 222, 168)}},
                 t);
  double d = Length(p - kSun);
  sky = sky + SunHalo(p);
  if (disc == SunDisc::kShown && d < 12) {
    sky = Mix(sky, Rgb255(255, 250, 232), SmoothStep(12, 10.5, d));
  }

  // Long streaks of cloud, lit from below: violet high up, gold near the sun.
  double band = SmoothStep(20, 80, p.y) * SmoothStep(200, 120, p.y);
  double wisps = Fbm({p.x / 320, p.y / 30}, 11, 6) + 0.3 * Fbm({p.x / 80, p.y / 14}, 12, 4);
  double cloud = SmoothStep(0.08, 0.5, wisps) * band;
  double warmth = Clamp01(t * 1.4 - 0.1 + 0.5 * std::exp(-d / 170));
  Rgb underside = Ramp({{0.0, Rgb255(96, 70, 132)},
                        {0.45, Rgb255(214, 112, 136)},
                        {0.8, Rgb255(255, 170, 120)},
                        {1.0, Rgb255(255, 214, 160)}},
                       warmth);
  double lining = SmoothStep(0.22, 0.0, std::abs(wisps - 0.1)) * band * (0.2 + 0.8 * warmth);
  return Mix(sky, underside, cloud * 0.9) + Rgb255(255, 200, 150) * (0.25 * lining);
}

// Ranges dip where the sun rises, so it clears the far peaks.
double Notch(double x) {
  return 1 - 0.65 * std::exp(-std::pow((x - kSun.x) / 90, 2));
}

double FarRidge(double x) {
  return kWaterline - 36 - 70 * Notch(x) * RidgedFbm({x / 170, 3.7}, 21, 5);
}
double MidRidge(double x) {
  double r = RidgedFbm({x / 140 + 9.2, 1.3}, 31, 5);
  return kWaterline - 26 - 150 * Notch(x) * std::pow(r, 1.7);
}
double ShoreLine(double x) {
  return kWaterline - 10 - 8 * Fbm({x / 160, 0.5}, 41, 3);
}

// How much a point of a range faces the sun. Just under the crest the crest's own slope tells;
// deeper down, broader and broader stretches of the crest shape the faces.
double Facing(double (*ridge)(double), Vec2 p, uint32_t seed) {
  double below = p.y - ridge(p.x);
  double reach = 1.5 + below * 0.6;
  double slope = (ridge(p.x + reach) - ridge(p.x - reach)) / (2 * reach);
  double rock = Fbm({p.x / 16, p.y / 24}, seed, 4);
  return Clamp01(0.5 + 0.55 * std::tanh(3 * slope) + 0.22 * rock);
}

Rgb Mountains(Vec2 p, Rgb behind, double* haze) {
  Rgb colour = behind;
  *haze = 0;
  double far = FarRidge(p.x);
  if (p.y > far) {
    double light = Facing(FarRidge, p, 51);
    Rgb range = Mix(Rgb255(150, 104, 154), Rgb255(236, 148, 142), light);
    colour = Mix(behind, range, SmoothStep(far - 0.5, far + 0.5, p.y));
    *haze = 0.45;
  }
  double mid = MidRidge(p.x);
  if (p.y > mid) {
    double light = Facing(MidRidge, p, 52);
    double below = p.y - mid;
    double height = (kWaterline - mid) / 170;
    double snow_depth = (6 + 60 * height) * (0.7 + 0.6 * Fbm({p.x / 26, p.y / 20}, 61, 4));
    // Rock shows through the snow in steep gullies running down the faces.
    double gully = SmoothStep(0.55, 0.8, RidgedFbm({p.x / 12, p.y / 36}, 62, 3));
    double snowy = SmoothStep(snow_depth + 3, snow_depth - 3, below) *
                   SmoothStep(0.25, 0.5, height) * (1 - 0.85 * gully);
    double grain = RidgedFbm({p.x / 9, p.y / 9}, 63, 3) - 0.5;
    Rgb rock = Mix(Rgb255(40, 34, 78), Rgb255(156, 84, 108), Clamp01(light + 0.25 * grain));
    Rgb snow = Mix(Rgb255(118, 110, 176), Rgb255(255, 204, 190), Clamp01(light * 1.2 - 0.1));
    // Dark forest climbs the lower slopes, its edge ragged.
    double treeline = 70 + 40 * Fbm({p.x / 50, 7}, 64, 4);
    double forest = SmoothStep(treeline - 6, treeline + 10, below + 14 * grain);
    Rgb trees = Mix(Rgb255(34, 34, 66), Rgb255(90, 62, 92), Clamp01(light * 0.8 + 0.5 * grain));
    colour = Mix(Mix(rock, trees, forest), snow, snowy);
    *haze = 0.15 + 0.5 * SmoothStep(30, 170, below);
  }
  return colour;
}

// Spiky pines standing on the far shore.
double TreeTop(double x) {
  constexpr double kSpacing = 6.5;
  double best = ShoreLine(x);
  int cell = int(std::floor(x / kSpacing));
  for (int c = cell - 3; c <= cell + 3; ++c) {
    double cx = (c + 0.2 + 0.6 * Random01(c, 0, 71)) * kSpacing;
    double grove = Clamp01(0.6 + 0.9 * Fbm({cx / 110, 2}, 72, 2));
    double height = (8 + 26 * std::pow(Random01(c, 1, 71), 1.5)) * grove;
    double d = std::abs(x - cx);
    double tiers = 1 + 0.25 * std::sin(d * 1.9 + c);
    best = std::min(best, ShoreLine(cx) - height + d * 2.8 * tiers);
  }
  return best;
}

Rgb Above(Vec2 p, SunDisc disc) {
  Rgb colour = Sky(p, disc);
  double haze = 0;
  colour = Mountains(p, colour, &haze);
  double trees = TreeTop(p.x);
  if (p.y > trees) {
    colour = Mix(Rgb255(20, 22, 46), Rgb255(96, 60, 92), SmoothStep(2.5, 0, p.y - trees) * 0.6);
    haze = 0.1;
  }
  colour = Mix(colour, Rgb255(246, 178, 160), haze * 0.45);
  if (p.y > FarRidge(p.x)) colour = colour + SunHalo(p) * 0.35;
  // Wisps of morning mist in the valley and along the shore.
  double wisp = SmoothStep(-0.1, 0.6, Fbm({p.x / 150, p.y / 9}, 81, 5));
  double mist = std::exp(-(kWaterline - p.y) / 16) * wisp;
  return Mix(colour, Rgb255(250, 204, 186), Clamp01(mist * 0.8));
}

Rgb Water(Vec2 p) {
  double d = p.y - kWaterline;
  // Ripples shrink toward the horizon: rows about 2 px apart there, 13 px at the bottom.
  double v = std::log(2 + 0.06 * d) / 0.06;
  double u = (p.x - 320) / (10 + 1.4 * d);
  double calm = SmoothStep(0, 24, d);
  double ripple = Fbm({u, v}, 91, 4);
  double sway = Fbm({u * 1.7 + 3, v * 1.3}, 92, 3);
  double amplitude = (0.6 + 0.05 * d) * calm;
  Vec2 mirrored{p.x + amplitude * sway, kWaterline - d - amplitude * (1 + ripple)};
  Rgb colour = Above(mirrored, SunDisc::kLeftToGlitter) * Rgb{0.78, 0.76, 0.84};
  // Ripple faces tilted toward the bright low sky catch it as pale streaks.
  double streak = SmoothStep(0.35, 0.75, ripple) * calm;
  colour = Mix(colour, Rgb255(250, 190, 160), 0.22 * streak);
  double column = std::exp(-std::pow((p.x - kSun.x) / (9 + 0.4 * d), 2));
  double glint = SmoothStep(0.2, 0.7, sway + 0.5 * ripple) * column;
  // Nearest the shore the sun's image lies unbroken: a bright blur under the far mountains.
  double image = std::exp(-std::pow((p.x - kSun.x) / 12, 2)) * std::exp(-d / 26);
  colour = colour + Rgb255(255, 224, 170) * (0.75 * glint + 0.8 * image);
  // Nearer water mirrors the higher, bluer sky.
  colour = Mix(colour, Rgb255(30, 36, 86), 0.35 * SmoothStep(30, 180, d));
  double wisp = SmoothStep(-0.1, 0.6, Fbm({p.x / 150, d / 6}, 82, 4));
  return Mix(colour, Rgb255(250, 204, 186), std::exp(-d / 10) * wisp * 0.7);
}

// A dark rocky bank in the lower left corner, its edges touched by the dawn light.
double BankTop(double x) {
  return kPictureHeight - 8 - 120 * std::exp(-x / 130) - 14 * Fbm({x / 45, 5}, 101, 4);
}

Rgb Bank(Vec2 p, Rgb water) {
  double top = BankTop(p.x);
  if (p.y < top - 1) return water;
  double slope = (BankTop(p.x + 2) - BankTop(p.x - 2)) / 4;
  double rim = SmoothStep(4, 0, p.y - top) * Clamp01(0.4 + slope);
  double grain = Fbm({p.x / 14, p.y / 10}, 102, 4);
  Rgb rock = Mix(Rgb255(16, 14, 30), Rgb255(50, 38, 62), Clamp01(0.4 + 0.6 * grain));
  rock = Mix(rock, Rgb255(210, 130, 120), rim * 0.7);
  return Mix(water, rock, SmoothStep(top - 1, top + 1, p.y));
}

Rgb MountainLake(Vec2 p) {
  return p.y < kWaterline ? Above(p, SunDisc::kShown) : Bank(p, Water(p));
}

}  // namespace

Image RenderMountainLakeAtDawn() {
  return Shade(kPictureWidth, kPictureHeight, MountainLake);
}
