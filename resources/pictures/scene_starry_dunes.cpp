// A starry night over desert dunes: the Milky Way arching across the sky, a shooting star,
// and a lone dead tree on a crest against the last glow of twilight.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"
#include "starfield.h"

namespace {

constexpr double kHorizon = 330;
// The Milky Way's path: through this point, along this direction.
constexpr Vec2 kBandCentre{300, 150};
constexpr Vec2 kBandAlong{0.87, -0.49};

Rgb MilkyWay(Vec2 p) {
  Vec2 d = p - kBandCentre;
  double along = d.x * kBandAlong.x + d.y * kBandAlong.y;
  double across = -d.x * kBandAlong.y + d.y * kBandAlong.x;
  double width = 62 + 22 * Fbm({along / 200, 0}, 201, 3);
  double core = std::exp(-std::pow(across / width, 2));
  double clumps = 0.55 + 0.45 * Fbm({p.x / 60, p.y / 60}, 202, 6);
  double brightening = 0.65 + 0.35 * std::exp(-std::pow((along + 80) / 260, 2));
  double glow = core * clumps * brightening;
  // Dark lanes of dust along the middle of the band.
  double dust = SmoothStep(0.0, 0.45, Fbm({along / 90, across / 26}, 203, 5)) *
                std::exp(-std::pow((across + 6) / (width * 0.45), 2));
  glow *= 1 - 0.75 * dust;
  Rgb tint = Mix(Rgb255(120, 128, 200), Rgb255(236, 214, 196), core * core);
  double fine = 0.7 + 0.3 * Fbm({p.x / 6, p.y / 6}, 204, 2);
  return tint * (0.55 * glow * fine);
}

Rgb NightSky(Vec2 p) {
  double t = p.y / kHorizon;
  Rgb sky = Ramp({{0.0, Rgb255(4, 6, 20)},
                  {0.55, Rgb255(10, 18, 48)},
                  {0.85, Rgb255(26, 40, 82)},
                  {1.0, Rgb255(56, 66, 108)}},
                 t);
  // The last of the twilight, low in the west.
  double twilight = std::exp(-std::pow((p.x - 90) / 260, 2)) * std::exp(-(kHorizon - p.y) / 55);
  sky = sky + Rgb255(150, 90, 80) * (0.45 * twilight);
  sky = sky + MilkyWay(p);
  double band = MilkyWay(p).r;
  sky = sky + Stars(p, {3.2, 0.5, 0.5 + 1.6 * band, 0.55, 210}) *
                  SmoothStep(kHorizon, kHorizon - 60, p.y);
  sky = sky + Stars(p, {9, 0.5, 1.1, 0.7, 220}) * SmoothStep(kHorizon, kHorizon - 30, p.y);
  sky = sky + Stars(p, {40, 0.45, 2.4, 1.0, 230});
  return sky;
}

Rgb ShootingStar(Vec2 p) {
  constexpr Vec2 kHead{520, 70}, kTail{430, 118};
  Vec2 axis = kHead - kTail;
  double length = Length(axis);
  Vec2 dir = axis * (1 / length);
  Vec2 d = p - kTail;
  double along = (d.x * dir.x + d.y * dir.y) / length;
  double across = -d.x * dir.y + d.y * dir.x;
  if (along < 0 || along > 1) return {};
  return Rgb255(230, 240, 255) * (0.9 * along * along * std::exp(-across * across / 0.6));
}

struct DuneLayer {
  double base;    // height of the troughs
  double height;  // of the crests above them
  double wavelength;
  uint32_t seed;
  Rgb shade, lit;  // slip face and windward back
};

constexpr DuneLayer kDunes[] = {
    {kHorizon + 6, 22, 190, 301, Rgb255(30, 28, 58), Rgb255(62, 54, 86)},
    {kHorizon + 46, 50, 300, 302, Rgb255(20, 18, 42), Rgb255(74, 60, 88)},
    {kHorizon + 120, 86, 430, 303, Rgb255(12, 11, 28), Rgb255(84, 64, 86)},
    {kHorizon + 215, 120, 600, 304, Rgb255(6, 5, 16), Rgb255(92, 66, 80)},
};

constexpr double kCrestAt = 0.72;  // share of a wavelength taken by the long windward back

// Where in its dune (0 to 1, the crest at kCrestAt) a column of a layer lies.
double DuneCycle(const DuneLayer& dune, double x) {
  return x / dune.wavelength + 0.45 * Fbm({x / (dune.wavelength * 1.3), 0.5}, dune.seed, 3);
}
double DunePhase(const DuneLayer& dune, double x) {
  double cycle = DuneCycle(dune, x);
  return cycle - std::floor(cycle);
}

// Crests are sharp and lean away from the wind: a long gentle back, then a steep slip face.
double Crest(const DuneLayer& dune, double x) {
  double f = DunePhase(dune, x);
  double profile =
      f < kCrestAt ? std::pow(f / kCrestAt, 1.8) : std::pow((1 - f) / (1 - kCrestAt), 1.7);
  auto cycle = int(std::floor(DuneCycle(dune, x)));
  double amplitude = 0.5 + 0.5 * Random01(cycle, 0, dune.seed + 7);
  return dune.base - dune.height * amplitude * (0.1 + 0.9 * profile);
}

Rgb DuneColour(const DuneLayer& dune, Vec2 p, double top) {
  double below = p.y - top;
  double f = DunePhase(dune, p.x);
  // The slip face's shadow widens below the crest, curving back under the windward side.
  double edge = kCrestAt - 0.22 * (1 - std::exp(-below / (dune.height * 0.8)));
  edge += 0.03 * Fbm({p.x / 30, p.y / 30}, dune.seed + 5, 3);
  double lit = SmoothStep(edge + 0.04, edge - 0.04, f);
  // The western twilight grazes the backs, brightest just under the crest line.
  double towards_crest = Clamp01(f / edge);
  double west = 0.55 + 0.45 * std::exp(-std::pow((p.x - 90) / 380, 2));
  double light = lit * west * (0.4 + 0.6 * towards_crest * towards_crest) *
                 std::exp(-below / (dune.height * 2.5));
  double ripples =
      std::sin(p.x * 0.33 + p.y * 1.1 + 5 * Fbm({p.x / 50, p.y / 25}, dune.seed + 9, 3));
  Rgb colour = Mix(dune.shade, dune.lit, Clamp01(light * (0.9 + 0.1 * ripples)));
  // Sky light catches every crest line.
  return colour + Rgb255(70, 66, 110) * (0.35 * std::exp(-below / 3));
}

Rgb Desert(Vec2 p) {
  Rgb colour = NightSky(p) + ShootingStar(p);
  for (const DuneLayer& dune : kDunes) {
    double top = Crest(dune, p.x);
    if (p.y > top - 1) {
      colour = Mix(colour, DuneColour(dune, p, top), SmoothStep(top - 0.5, top + 0.5, p.y));
    }
  }
  return colour;
}

// A bare, windswept tree: each branch splits in two, thinner and shorter.
void PaintBranch(Image& image, Vec2 from, double angle, double length, double width, int depth,
                 Random& random) {
  Vec2 to = from + Vec2{std::cos(angle), -std::sin(angle)} * length;
  Paint(
      image,
      {std::min(from.x, to.x) - width, std::min(from.y, to.y) - width,
       std::max(from.x, to.x) + width, std::max(from.y, to.y) + width},
      [=](Vec2 p) { return StrokeDistance(p, from, to, width, width * 0.7); }, Rgb255(5, 4, 10));
  if (depth == 0) return;
  for (double side : {-1.0, 1.0}) {
    double spread = random.Uniform(0.3, 0.7);
    PaintBranch(image, to, angle + side * spread + 0.12, length * random.Uniform(0.62, 0.8),
                width * 0.68, depth - 1, random);
  }
}

}  // namespace

Image RenderStarryDunes() {
  Image image = Shade(kPictureWidth, kPictureHeight, Desert);
  // The tree stands on the highest crest of the nearest dunes, right of centre.
  const DuneLayer& dune = kDunes[3];
  double foot = 400;
  for (double x = 400; x < 580; x += 0.5) {
    if (Crest(dune, x) < Crest(dune, foot)) foot = x;
  }
  Random random(205);
  PaintBranch(image, {foot - 8, Crest(dune, foot - 8) + 5}, 1.45, 52, 8, 7, random);
  return image;
}
