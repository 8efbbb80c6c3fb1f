// A lighthouse on a sea cliff in a storm: heavy clouds torn by lightning, the lamp's beam
// sweeping through driving rain, and waves breaking white against the rocks.
#include <cmath>
#include <vector>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

constexpr double kHorizon = 318;
constexpr double kTowerX = 486;
constexpr double kCliffTop = 262;  // where the tower stands
constexpr double kTowerHeight = 150;
constexpr Vec2 kLamp{kTowerX, kCliffTop - kTowerHeight - 12};
constexpr Vec2 kBeam{-0.96, 0.2};  // toward the left, a little down

// The lightning bolt: a jagged line made by displacing midpoints, with a side branch.
const std::vector<std::vector<Vec2>>& Bolt() {
  static const std::vector<std::vector<Vec2>> bolt = [] {
    Random random(901);
    auto jag = [&](Vec2 from, Vec2 to, int levels) {
      std::vector<Vec2> line{from, to};
      double spread = Length(to - from) * 0.18;
      for (int level = 0; level < levels; ++level, spread *= 0.55) {
        std::vector<Vec2> finer;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
          finer.push_back(line[i]);
          finer.push_back((line[i] + line[i + 1]) * 0.5 + Vec2{random.Uniform(-1, 1) * spread, 0});
        }
        finer.push_back(line.back());
        line = finer;
      }
      return line;
    };
    std::vector<std::vector<Vec2>> strokes{jag({170, 0}, {120, kHorizon}, 7)};
    Vec2 fork = strokes[0][40];
    strokes.push_back(jag(fork, fork + Vec2{70, 110}, 5));
    return strokes;
  }();
  return bolt;
}

double BoltDistance(Vec2 p) {
  double best = 1e9;
  for (const auto& stroke : Bolt()) {
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
      best = std::min(best, StrokeDistance(p, stroke[i], stroke[i + 1], 0, 0));
    }
  }
  return best;
}

Rgb StormSky(Vec2 p) {
  double t = p.y / kHorizon;
  Rgb sky = Ramp({{0, Rgb255(16, 20, 30)}, {0.7, Rgb255(40, 50, 62)}, {1, Rgb255(70, 82, 90)}}, t);
  // Rolling masses of cloud, lit here and there from within.
  Vec2 warp{Fbm(p * (1.0 / 180), 910, 3), Fbm(p * (1.0 / 180) + Vec2{7, 3}, 911, 3)};
  double mass = Fbm(p * (1.0 / 110) + warp * 1.3, 912, 6);
  double billows = RidgedFbm(p * (1.0 / 60) + warp, 913, 4);
  Rgb dark = Rgb255(14, 16, 24), light = Rgb255(96, 104, 118);
  Rgb cloud = Mix(dark, light, Clamp01(0.45 + 0.7 * mass + 0.3 * (billows - 0.5)));
  sky = Mix(sky, cloud, SmoothStep(-0.4, 0.2, mass + 0.3 - t * 0.5));
  // The lightning lights the clouds around it.
  double bolt = BoltDistance(p);
  sky = sky + Rgb255(170, 180, 255) * (0.45 * std::exp(-bolt / 60) * (0.6 + 0.4 * billows));
  return sky;
}

// The cliff's outline: a rugged slope climbing out of the sea to the grassy top.
double CliffTop(double x) {
  double slope = kHorizon + 40 - (x - 360) * 1.6 - 34 * (RidgedFbm({x / 40, 2}, 920, 4) - 0.4);
  double plateau = kCliffTop + 3 + 4 * Fbm({x / 20, 3}, 921, 2) + std::max(0.0, x - 540) * 0.2;
  return std::max(slope, plateau);
}

Rgb Cliff(Vec2 p, Rgb behind) {
  double top = CliffTop(p.x);
  if (p.y < top - 1) return behind;
  // Slabs of dark rock: faces turned left catch the lightning, the rest fall into shadow.
  double facets = Fbm({p.x / 26, p.y / 44}, 922, 4);
  double facing =
      (Fbm({(p.x - 1) / 26, p.y / 44}, 922, 4) - Fbm({(p.x + 1) / 26, p.y / 44}, 922, 4)) * 7;
  double strata = Fbm({p.x / 60, p.y / 6}, 923, 3);
  Rgb rock = Mix(Rgb255(12, 13, 18), Rgb255(52, 54, 64), Clamp01(0.3 + facing + 0.2 * facets));
  rock = rock * (0.9 + 0.15 * strata);
  rock = Mix(rock, Rgb255(30, 46, 32), SmoothStep(7, 0, p.y - top) * 0.85);
  return Mix(behind, rock, SmoothStep(top - 1, top + 1, p.y));
}

Rgb Sea(Vec2 p) {
  double d = p.y - kHorizon;
  double z = 400 / (d + 2);
  double x = (p.x - 320) / (d + 2);
  // Big swells rolling in rows toward the shore, chopped up by the wind.
  double chop = Fbm({x * 3, z * 1.2}, 930, 4);
  double phase = z * 1.6 + x * 0.7 + 3 * chop;
  double swell = std::sin(phase) + 0.4 * std::sin(2.3 * phase + 1);
  double face = std::cos(phase);  // slopes turned toward the viewer
  double far = SmoothStep(6, 60, d);
  Rgb water =
      Mix(Rgb255(10, 18, 22), Rgb255(60, 78, 84), Clamp01(0.45 + 0.35 * face * far + 0.25 * chop));
  double broken = SmoothStep(-0.1, 0.4, Fbm({x * 1.5, z * 0.5}, 935, 3));
  double crest = SmoothStep(0.75, 1.25, swell + 0.5 * chop) * far * broken;
  double streaks = SmoothStep(0.1, 0.5, Fbm({x * 12, z * 0.8}, 932, 3));
  water = Mix(water, Rgb255(190, 200, 200), Clamp01(crest * (0.6 + 0.4 * streaks)));
  water = Mix(water, Rgb255(120, 134, 138), 0.25 * streaks * far * SmoothStep(-0.2, 0.6, face));
  // Surf boiling white where the waves break on the rocks.
  double surf_edge = 330 + (d + 2) * 0.6 + 24 * Fbm({p.y / 16, 0.5}, 933, 3);
  double surf =
      SmoothStep(surf_edge - 40, surf_edge + 30, p.x) * (0.55 + 0.45 * Fbm(p * (1.0 / 7), 934, 4));
  water = Mix(water, Rgb255(214, 222, 222), Clamp01(surf * 1.2));
  return Mix(water, Rgb255(64, 76, 84), std::exp(-d / 14) * 0.85);
}

Rgb Backdrop(Vec2 p) {
  Rgb colour = p.y < kHorizon ? StormSky(p) : Sea(p);
  colour = Cliff(p, colour);
  double bolt = BoltDistance(p);
  if (p.y < kHorizon) {
    colour = Mix(colour, Rgb255(235, 240, 255), SmoothStep(1.6, 0.4, bolt));
  }
  return colour;
}

void PaintLighthouse(Image& image) {
  constexpr double kBottomHalf = 22, kTopHalf = 15;
  constexpr double kTop = kCliffTop - kTowerHeight;
  auto tower = [](Vec2 p) {
    return PolygonDistance(p, {{kTowerX - kBottomHalf, kCliffTop + 4},
                               {kTowerX + kBottomHalf, kCliffTop + 4},
                               {kTowerX + kTopHalf, kTop},
                               {kTowerX - kTopHalf, kTop}});
  };
  Paint(image, {kTowerX - 30, kTop, kTowerX + 30, kCliffTop + 6}, tower, [](Vec2 p) {
    double half = Mix(kBottomHalf, kTopHalf, (kCliffTop - p.y) / kTowerHeight);
    double across = (p.x - kTowerX) / half;
    // Lit from the left by the lightning, in shadow on the right.
    double light = Clamp01(0.75 - 0.5 * across);
    bool red = std::fmod(kCliffTop - p.y, 50) > 30;
    Rgb paint = red ? Rgb255(150, 28, 30) : Rgb255(196, 198, 204);
    return paint * (0.3 + 0.6 * light);
  });
  // Gallery, lantern room and dome.
  Paint(
      image, {kTowerX - 24, kTop - 6, kTowerX + 24, kTop + 2},
      [](Vec2 p) {
        return PolygonDistance(p, {{kTowerX - 21, kTop - 4},
                                   {kTowerX + 21, kTop - 4},
                                   {kTowerX + 21, kTop + 1},
                                   {kTowerX - 21, kTop + 1}});
      },
      Rgb255(20, 20, 24));
  Paint(
      image, {kTowerX - 14, kTop - 24, kTowerX + 14, kTop - 3},
      [](Vec2 p) {
        return PolygonDistance(p, {{kTowerX - 11, kTop - 22},
                                   {kTowerX + 11, kTop - 22},
                                   {kTowerX + 11, kTop - 4},
                                   {kTowerX - 11, kTop - 4}});
      },
      [](Vec2 p) {
        double bars = std::abs(std::sin((p.x - kTowerX) * 0.5)) < 0.2 ? 0.6 : 1.0;
        return Rgb255(255, 236, 160) * bars;
      });
  Paint(
      image, {kTowerX - 14, kTop - 36, kTowerX + 14, kTop - 21},
      [](Vec2 p) {
        return std::max(EllipseDistance(p, {kTowerX, kTop - 22}, 13, 12), p.y - (kTop - 21));
      },
      Rgb255(26, 24, 28));
}

// The lamp's beam, its glow and the rain, laid over everything.
void AddLightAndRain(Image& image) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Vec2 p{x + 0.5, y + 0.5};
      Vec2 d = p - kLamp;
      double distance = Length(d);
      double along = d.x * kBeam.x + d.y * kBeam.y;
      double across = std::abs(-d.x * kBeam.y + d.y * kBeam.x);
      double cone = along > 0 ? std::exp(-std::pow(across / (5 + along * 0.12), 2)) : 0;
      double murk = 0.55 + 0.45 * Fbm(p * (1.0 / 40), 940, 3);
      double beam = cone * murk * std::exp(-along / 700) * SmoothStep(0, 14, along);
      double glow = std::exp(-distance / 26) + 0.3 * std::exp(-distance / 90);
      // Rain driving down from the upper right in fine streaks.
      Vec2 slant{p.x + p.y * 0.35, p.y};
      double rain = SmoothStep(0.55, 0.9, Noise({slant.x / 1.6, slant.y / 40}, 941)) * 0.12;
      // Spray flung up where the surf hits the foot of the cliff.
      Vec2 from_surf = p - Vec2{404, 322};
      double spray = std::exp(-std::pow(std::hypot(from_surf.x, from_surf.y * 1.6) / 56, 2)) *
                     SmoothStep(0.0, 0.6, Fbm(p * (1.0 / 10), 942, 4));
      Rgb& c = image.At(x, y);
      c = c + Rgb255(255, 236, 170) * (0.75 * beam + 0.7 * glow) +
          Rgb255(190, 200, 210) * rain * (1 + 2 * beam) + Rgb255(200, 210, 214) * (0.7 * spray);
    }
  }
}

}  // namespace

Image RenderStormLighthouse() {
  Image image = Shade(kPictureWidth, kPictureHeight, Backdrop);
  PaintLighthouse(image);
  AddLightAndRain(image);
  return image;
}
