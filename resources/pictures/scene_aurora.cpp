// Northern lights over a snowy valley: curtains of green and violet light above a frozen lake,
// snow-laden pines and a cabin with a lit window.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"
#include "starfield.h"

namespace {

constexpr double kHorizon = 300;  // foot of the far mountains
constexpr double kShore = 372;    // where the lake ends and the near snow begins

struct Curtain {
  double base;    // height of the lower edge at the middle of the picture
  double sweep;   // how much the lower edge climbs from left to right
  double wave;    // height of its slow S-bends
  double height;  // of the rays above the edge
  double strength;
  double centre, reach;  // where along the sky the curtain hangs, and how far it spreads
  uint32_t seed;
};

constexpr Curtain kCurtains[] = {
    {200, -190, 55, 75, 1.0, 300, 420, 601},
    {110, -20, 30, 50, 0.55, 420, 220, 602},
};

Rgb Aurora(Vec2 p) {
  Rgb light;
  for (const Curtain& c : kCurtains) {
    double u = p.x / kPictureWidth - 0.5;
    double fold = 24 * Fbm({p.x / 150, 0.5}, c.seed, 4);
    double edge = c.base + c.sweep * u + c.wave * std::sin(u * 6 + 1) + fold;
    double above = edge - p.y;
    // Brightest along the sharp lower edge, a long faint tail of rays above it, and a faint
    // diffuse glow below.
    double rise = above > 0 ? 0.3 * std::exp(-above / c.height) + 0.7 * std::exp(-above / 24)
                            : std::exp(above / 2.0) + 0.22 * std::exp(above / 60);
    // Rays hang straight down from the field lines; the folds make them bunch and thin out.
    double along = p.x + 3 * fold;
    double rays = Clamp01(0.35 + 0.9 * Fbm({along / 8, p.y / 500}, c.seed + 1, 3));
    double pulse = 0.3 + 0.7 * SmoothStep(-0.3, 0.5, Fbm({along / 110, 0.5}, c.seed + 2, 3));
    double span = std::exp(-std::pow((p.x - c.centre) / c.reach, 4));
    double lift = Clamp01(above / (c.height * 1.4));
    Rgb tint = Ramp({{0.0, Rgb255(190, 255, 190)},
                     {0.08, Rgb255(70, 250, 140)},
                     {0.5, Rgb255(30, 180, 130)},
                     {1.0, Rgb255(180, 60, 200)}},
                    lift);
    light = light + tint * (c.strength * rise * rays * pulse * span * 1.7);
  }
  return light;
}

Rgb Sky(Vec2 p) {
  double t = p.y / kHorizon;
  Rgb sky = Ramp({{0.0, Rgb255(2, 4, 16)}, {0.6, Rgb255(6, 16, 38)}, {1.0, Rgb255(16, 40, 62)}}, t);
  sky = sky + Stars(p, {3.5, 0.4, 0.6, 0.5, 610}) + Stars(p, {26, 0.5, 1.6, 0.85, 611});
  return sky + Aurora(p);
}

double MountainTop(double x) {
  return kHorizon - 22 - 80 * std::pow(RidgedFbm({x / 210, 2.5}, 620, 5), 2.2);
}

Rgb Mountains(Vec2 p) {
  double top = MountainTop(p.x);
  double reach = 2 + (p.y - top) * 0.5;
  double slope = (MountainTop(p.x + reach) - MountainTop(p.x - reach)) / (2 * reach);
  double below = p.y - top;
  // Snowfields lit green by the aurora on the faces turned toward it; dark rock in the gullies.
  double gully = SmoothStep(0.3, 0.7, Fbm({p.x / 7, p.y / 40}, 621, 3)) * SmoothStep(2, 12, below);
  double light = Clamp01(0.55 - 1.5 * slope + 0.2 * Fbm({p.x / 20, p.y / 20}, 622, 3));
  Rgb snow = Mix(Rgb255(22, 44, 70), Rgb255(88, 150, 146), light);
  Rgb colour = Mix(snow, Rgb255(10, 18, 30), gully * 0.7);
  return Mix(colour, Rgb255(10, 20, 34), SmoothStep(20, 70, below));
}

Rgb Lake(Vec2 p) {
  // Clear ice mirrors the sky, dimmed, with pale streaks of wind-blown snow across it.
  double depth = p.y - kHorizon;
  Rgb mirrored = Sky({p.x, kHorizon - depth * 3.2 - 2}) * 0.55;
  double drift = SmoothStep(0.1, 0.6, Fbm({p.x / 120, depth / 3}, 630, 4));
  return Mix(mirrored, Rgb255(70, 110, 120), drift * 0.5);
}

double SnowTop(double x) {
  double rise = 50 * SmoothStep(330, 600, x) + 30 * SmoothStep(160, 0, x);
  return kShore - rise - 10 * Fbm({x / 140, 1.5}, 640, 4);
}

Rgb Snow(Vec2 p) {
  double top = SnowTop(p.x);
  double below = p.y - top;
  double reach = 2 + below * 0.4;
  double slope = (SnowTop(p.x + reach) - SnowTop(p.x - reach)) / (2 * reach);
  // Smooth drifts rolling toward the viewer: each one's upper face, turned toward the aurora,
  // catches its green; the hollow below the next crest lies in blue shadow.
  double rows = (p.y - top) / (38 + below * 0.3) + 0.8 * Fbm({p.x / 260, 0.3}, 641, 3);
  double f = rows - std::floor(rows);
  double drift = SmoothStep(0.0, 0.08, f) * (1 - 0.7 * SmoothStep(0.35, 1.0, f));
  double facing = Clamp01(0.35 + 0.4 * drift - 1.2 * slope - 0.2 * SmoothStep(0, 120, below) +
                          0.08 * Fbm(p * (1.0 / 30), 643, 3));
  Rgb snow = Mix(Rgb255(40, 64, 104), Rgb255(136, 198, 190), facing);
  snow = Mix(snow, Rgb255(160, 220, 204), 0.35 * SmoothStep(3, 0, below));
  double sparkle = SmoothStep(0.9985, 1.0, Random01(int(p.x), int(p.y), 642));
  return snow + Rgb255(200, 255, 230) * sparkle;
}

Rgb Valley(Vec2 p) {
  if (p.y < MountainTop(p.x)) return Sky(p);
  if (p.y < kHorizon) return Mountains(p);
  if (p.y < SnowTop(p.x)) return Lake(p);
  return Snow(p);
}

// A spruce in tiers, each tier's upper edge loaded with snow.
void PaintSpruce(Image& image, Vec2 foot, double height) {
  double width = height * 0.42;
  constexpr int kTiers = 6;
  Paint(
      image, {foot.x - 2, foot.y - height * 0.2, foot.x + 2, foot.y},
      [=](Vec2 p) {
        return StrokeDistance(p, foot, foot - Vec2{0, height * 0.2}, height * 0.06, height * 0.05);
      },
      Rgb255(6, 8, 10));
  for (int i = 0; i < kTiers; ++i) {
    double f = double(i) / kTiers;
    double bottom = foot.y - height * (0.12 + 0.8 * f);
    double top = bottom - height * 0.3;
    double half = width * (1 - f * 0.85) * 0.5;
    Vec2 apex{foot.x, top};
    Vec2 left{foot.x - half, bottom}, right{foot.x + half, bottom};
    auto shade = [=](Vec2 p) {
      double from_top = (p.y - top) / (bottom - top);
      double snow_band =
          SmoothStep(0.25, 0.0, std::abs(from_top - 0.35 - 0.15 * (p.x - foot.x) / half));
      return Mix(Rgb255(6, 18, 18), Rgb255(110, 170, 166), snow_band * 0.75);
    };
    Paint(
        image, {left.x, top, right.x, bottom + 1},
        [=](Vec2 p) {
          return PolygonDistance(p, {apex, right, Vec2{foot.x, bottom - 2}, left});
        },
        shade);
  }
}

void PaintCabin(Image& image) {
  constexpr double kLeft = 452, kRight = 520, kEaves = 328, kGround = 356;
  constexpr double kRidge = 300;
  Paint(
      image, {kLeft, kEaves, kRight, kGround},
      [](Vec2 p) {
        return PolygonDistance(
            p, {{kLeft, kEaves}, {kRight, kEaves}, {kRight, kGround}, {kLeft, kGround}});
      },
      [](Vec2 p) {
        return Mix(Rgb255(26, 18, 20), Rgb255(44, 30, 30), 0.5 + 0.5 * std::sin(p.y * 1.6));
      });
  // The window's warm light spills onto the snow in front.
  for (double left : {kLeft + 12, kLeft + 42}) {
    Paint(
        image, {left, kEaves + 7, left + 14, kEaves + 20},
        [=](Vec2 p) {
          return PolygonDistance(p, {{left, kEaves + 8},
                                     {left + 13, kEaves + 8},
                                     {left + 13, kEaves + 19},
                                     {left, kEaves + 19}});
        },
        [=](Vec2 p) {
          return Mix(Rgb255(255, 214, 130), Rgb255(240, 150, 60), (p.y - kEaves - 8) / 11);
        });
  }
  Paint(
      image, {kLeft - 8, kRidge, kRight + 8, kEaves + 2},
      [](Vec2 p) {
        return PolygonDistance(
            p, {{kLeft - 7, kEaves + 1}, {(kLeft + kRight) / 2, kRidge}, {kRight + 7, kEaves + 1}});
      },
      [](Vec2 p) {
        return Mix(Rgb255(150, 200, 196), Rgb255(60, 96, 120), SmoothStep(kRidge, kEaves, p.y));
      });
}

void AddWindowGlow(Image& image) {
  constexpr Vec2 kWindows{486, 350};
  for (int y = 300; y < 420; ++y) {
    for (int x = 390; x < 590; ++x) {
      Vec2 d = Vec2{x + 0.5, y + 0.5} - kWindows;
      double glow = std::exp(-std::hypot(d.x / 1.8, d.y) / 18);
      image.At(x, y) = image.At(x, y) + Rgb255(255, 150, 60) * (0.3 * glow);
    }
  }
}

}  // namespace

Image RenderAuroraOverSnow() {
  Image image = Shade(kPictureWidth, kPictureHeight, Valley);
  PaintCabin(image);
  AddWindowGlow(image);
  Random random(650);
  // A dark line of small trees along the far shore, then larger ones on the near slopes.
  for (double x = 2; x < kPictureWidth; x += random.Uniform(4, 11)) {
    PaintSpruce(image, {x, kHorizon + 2}, random.Uniform(8, 18));
  }
  for (double x = 4; x < kPictureWidth; x += random.Uniform(18, 46)) {
    if (x > 420 && x < 550) continue;  // keep the cabin clear
    bool grove = x < 170 || x > 560;
    if (!grove && random.Chance(0.6)) continue;
    double foot = SnowTop(x) + random.Uniform(4, 30);
    PaintSpruce(image, {x, foot}, random.Uniform(40, 70) * (grove ? 1.8 : 1.0));
  }
  return image;
}
