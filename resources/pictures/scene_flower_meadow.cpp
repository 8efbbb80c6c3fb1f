// A meadow in full bloom under a summer sky: poppies, daisies, buttercups and cornflowers
// running back to rolling hills, a lone oak, and towering fair-weather clouds.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

// The rows are the meadow's vanishing line: ground at distance z is drawn at kHorizon + kFocal *
// kEyeHeight / z. That puts z = 30 near row 279 and z = 1.6 at row 577. Meadow inverts this
// formula and Plants applies it, so changing one without the other slides the flowers off their
// ground.
constexpr double kHorizon = 262;
constexpr double kFocal = 420;
constexpr double kEyeHeight = 1.2;

Rgb Sky(Vec2 p) {
  Rgb sky = Ramp(
      {{0, Rgb255(46, 110, 210)}, {150, Rgb255(100, 160, 236)}, {kHorizon, Rgb255(190, 220, 246)}},
      p.y);
  // Cumulus: billowing tops, flat grey-blue bases.
  struct Cloud {
    Vec2 centre;
    double width, height;
  };
  constexpr Cloud kClouds[] = {
      {{150, 120}, 150, 80}, {{470, 90}, 190, 95}, {{600, 190}, 90, 40}, {{330, 200}, 80, 30}};
  for (const Cloud& c : kClouds) {
    Vec2 d = p - c.centre;
    // The noise varies with x alone, so the cloud's underside wavers gently along its length but
    // stays a single flat edge.
    double base = c.centre.y + c.height * 0.45 + 5 * Fbm({p.x / 30, 0.5}, 1002, 3);
    if (p.y > base + 2) continue;
    double billow = Fbm(p * (1.0 / (c.height * 0.4)), 1001, 5);
    double shape = 1 - std::hypot(d.x / c.width, d.y / c.height) + 0.45 * billow;
    double cover = SmoothStep(0.0, 0.12, shape) * SmoothStep(base + 2, base - 4, p.y);
    // Brightness rises with height above the cloud's centre: with no billow it is 0.55 at the
    // centre and reaches full white half a cloud height above it.
    double lit = Clamp01(0.55 + 0.9 * (c.centre.y - p.y) / c.height + 0.5 * billow);
    Rgb cloud = Mix(Rgb255(170, 184, 208), Rgb255(255, 255, 255), lit);
    sky = Mix(sky, cloud, cover);
  }
  return sky;
}

// Layer 0 is the nearest and layer 2 the farthest. The noise is scaled by layer and the sine by 2
// - layer, so the nearest hill is a pure sine, 258 + 28 * sin(x / 150), and the farthest is pure
// noise around row 218.
double HillTop(double x, int layer) {
  double base = kHorizon - 4 - 20 * layer;
  return base + 26 * layer * Fbm({x / (260 - 60 * layer), 1.5 + layer}, 1010 + uint32_t(layer), 4) +
         14 * (2 - layer) * std::sin(x / 150 + layer);
}

Rgb Hills(Vec2 p, Rgb behind) {
  Rgb colour = behind;
  constexpr Rgb kHillColours[] = {Rgb255(96, 150, 80), Rgb255(130, 176, 110),
                                  Rgb255(158, 190, 170)};
  // Farthest first, so that nearer hills cover those behind them.
  for (int layer = 2; layer >= 0; --layer) {
    double top = HillTop(p.x, layer);
    if (p.y < top - 1) continue;
    // Patchwork of fields on the far slopes.
    double patches = Fbm({p.x / 50, p.y / 12}, 1020 + uint32_t(layer), 3);
    Rgb hill = kHillColours[layer] * (0.92 + 0.16 * patches);
    colour = Mix(colour, hill, SmoothStep(top - 0.7, top + 0.7, p.y));
  }
  return colour;
}

Rgb Meadow(Vec2 p) {
  double d = p.y - kHorizon;
  // The half pixel keeps the distance finite on the horizon itself, where d is 0 and z comes to
  // 1008.
  double z = kFocal * kEyeHeight / (d + 0.5);
  double x = (p.x - 320) * z / kFocal;
  // Drifts of colour where one kind of flower grows thick.
  double drift = Fbm({x * 0.25, z * 0.25}, 1030, 4);
  Rgb grass = Mix(Rgb255(150, 180, 70), Rgb255(40, 110, 30), SmoothStep(0, 200, d));
  double blades = Fbm({x * 40, z * 6}, 1031, 3);
  grass = grass * (0.85 + 0.25 * blades);
  Rgb bloom = drift > 0.1    ? Rgb255(220, 60, 40)
              : drift < -0.2 ? Rgb255(240, 220, 80)
                             : Rgb255(210, 200, 220);
  // Falls from 1 at the horizon to about 0.37 thirty rows lower, so the bloom tint colours distant
  // ground and fades out where the painted flowers are large enough to show.
  double haze = std::exp(-d / 30);
  grass = Mix(grass, bloom, 0.4 * haze * SmoothStep(0.0, 0.3, std::abs(drift)));
  return Mix(grass, Rgb255(190, 216, 200), haze * 0.5);
}

Rgb Landscape(Vec2 p) {
  if (p.y < kHorizon) return Hills(p, Sky(p));
  return Meadow(p);
}

void PaintOak(Image& image, Vec2 foot, double size) {
  Paint(
      image, {foot.x - size * 0.2, foot.y - size, foot.x + size * 0.2, foot.y + 1},
      [=](Vec2 p) {
        return StrokeDistance(p, foot, foot - Vec2{0, size * 0.7}, size * 0.14, size * 0.09);
      },
      Rgb255(70, 70, 56));
  // The trunk ends 0.7 of the size above the foot and the crown is centred a full size above it,
  // so the crown, painted second, hides the trunk's top.
  Vec2 crown = foot - Vec2{0, size * 1.0};
  Paint(
      image, {crown.x - size, crown.y - size * 0.8, crown.x + size, crown.y + size * 0.6},
      [=](Vec2 p) {
        // Noise added to the distance pushes the outline in and out, turning the smooth ellipse
        // into clumps of leaves.
        return EllipseDistance(p, crown, size * 0.85, size * 0.6) +
               size * 0.22 * Fbm(p * (1 / (size * 0.25)), 1040, 3);
      },
      [=](Vec2 p) {
        double lit =
            Clamp01(0.5 + (crown.y - p.y) / size + 0.5 * Fbm(p * (1 / (size * 0.15)), 1041, 2));
        return Mix(Rgb255(60, 96, 60), Rgb255(130, 170, 100), lit);
      });
}

// The flowers' order must match kDots in PaintPlant, which is indexed by kind. Grass comes last
// because it has no dot.
enum class Kind { kPoppy, kDaisy, kButtercup, kCornflower, kGrass };

struct Plant {
  double z;  // distance: the farthest are painted first
  Vec2 at;   // head of the flower on the screen
  // In pixels, already scaled for distance.
  double size;
  Kind kind;
  // In radians: it rotates a flower's petals, and sets the lean and tint of a blade of grass.
  double turn;
};

Kind PickKind(double x, double z, Random& random) {
  double drift = Fbm({x * 0.25, z * 0.25}, 1030, 4);
  double pick = random.Uniform();
  if (pick < 0.45) return Kind::kGrass;
  // Stretches the remaining 0.45 to 1 back to 0 to 1, so one draw serves both choices: 0.56
  // becomes 0.2. In a poppy drift, 0.92 of that 0.55 makes about half of the plants poppies.
  pick = (pick - 0.45) / 0.55;
  if (drift > 0.12) return pick < 0.92 ? Kind::kPoppy : Kind::kDaisy;
  if (drift < -0.15) return pick < 0.85 ? Kind::kButtercup : Kind::kCornflower;
  return pick < 0.6 ? Kind::kDaisy : pick < 0.9 ? Kind::kCornflower : Kind::kPoppy;
}

std::vector<Plant> Plants() {
  Random random(1050);
  std::vector<Plant> plants;
  constexpr double kNear = 1.6, kFar = 30;
  for (int i = 0; i < 12000; ++i) {
    // Evenly spread over the ground: as many at each distance as its width holds.
    double z = std::sqrt(random.Uniform(kNear * kNear, kFar * kFar));
    double x = random.Uniform(-0.85, 0.85) * z;
    double ground = kHorizon + kFocal * kEyeHeight / z;
    double scale = kFocal / z;
    double stem = scale * random.Uniform(0.25, 0.45);
    // Braced initialisers are evaluated left to right, so the random draws come in a fixed order.
    // Reordering the fields or adding a draw changes the whole meadow.
    plants.push_back({z,
                      {320 + x * scale, ground - stem},
                      scale * random.Uniform(0.05, 0.08),
                      PickKind(x, z, random),
                      random.Uniform(0, 6.3)});
  }
  std::sort(plants.begin(), plants.end(), [](const Plant& a, const Plant& b) { return a.z > b.z; });
  return plants;
}

void PaintPetals(Image& image, const Plant& f, int count, double length, double width, Rgb colour,
                 Rgb centre, double centre_size) {
  for (int i = 0; i < count; ++i) {
    double angle = f.turn + i * 6.2832 / count;
    Vec2 dir{std::cos(angle), std::sin(angle) * 0.6};  // seen a little from the side
    Vec2 mid = f.at + dir * (length * 0.55);
    double s = length;
    Paint(
        image, {f.at.x - s, f.at.y - s, f.at.x + s, f.at.y + s},
        [=](Vec2 p) {
          // The angle is taken again from the squashed direction, since flattening turns the
          // petal: 45 degrees becomes about 31.
          return EllipseDistance(p, mid, length * 0.5, width * 0.5, std::atan2(dir.y, dir.x));
        },
        [=](Vec2 p) { return colour * (0.8 + 0.3 * Clamp01(Length(p - f.at) / length)); });
  }
  // Painted after the petals to cover their inner ends.
  Paint(
      image,
      {f.at.x - centre_size, f.at.y - centre_size, f.at.x + centre_size, f.at.y + centre_size},
      [=](Vec2 p) { return CircleDistance(p, f.at, centre_size); }, centre);
}

void PaintPlant(Image& image, const Plant& f) {
  double s = f.size;
  // Uses the same fall-off and pale colour as the haze in Meadow, so distant plants melt into the
  // ground behind them.
  double haze = std::exp(-(f.at.y - kHorizon) / 30) * 0.75;
  auto hazed = [=](Rgb c) { return Mix(c, Rgb255(190, 216, 200), haze); };
  // Six sizes is 0.3 to 0.48 units, close to the 0.25 to 0.45 by which Plants raises the head
  // above the ground.
  Vec2 foot = f.at + Vec2{0, s * 6};
  if (f.kind == Kind::kGrass) {
    Vec2 tip = foot + Vec2{s * 2 * std::cos(f.turn), -s * 9};
    Paint(
        image, {std::min(foot.x, tip.x) - s, tip.y - 1, std::max(foot.x, tip.x) + s, foot.y + 1},
        [=](Vec2 p) { return StrokeDistance(p, foot, tip, std::max(0.8, s * 0.6), 0.2); },
        hazed(Mix(Rgb255(60, 130, 40), Rgb255(150, 190, 70), 0.5 + 0.5 * std::sin(f.turn * 3))));
    return;
  }
  if (s > 1.2) {
    Paint(
        image, {f.at.x - s, f.at.y, f.at.x + s, foot.y + 1},
        [=](Vec2 p) {
          return StrokeDistance(p, foot, f.at, std::max(0.7, s * 0.18), std::max(0.5, s * 0.12));
        },
        hazed(Rgb255(60, 120, 40)));
  }
  // Flowers under 1.6 pixels are too small for petals and become dots, with a stem only above 1.2.
  // Given the sizes in Plants, those nearer than about 13 units get petals and those beyond 21 are
  // dots.
  if (s < 1.6) {
    constexpr Rgb kDots[] = {Rgb255(230, 50, 36), Rgb255(250, 250, 240), Rgb255(250, 220, 40),
                             Rgb255(80, 110, 230)};
    Paint(
        image, {f.at.x - 2, f.at.y - 2, f.at.x + 2, f.at.y + 2},
        [=](Vec2 p) { return CircleDistance(p, f.at, std::max(0.55, s)); },
        hazed(kDots[int(f.kind)]));
    return;
  }
  switch (f.kind) {
    case Kind::kPoppy:
      PaintPetals(image, f, 4, s * 1.6, s * 1.5, hazed(Rgb255(226, 40, 30)), Rgb255(30, 20, 24),
                  s * 0.35);
      break;
    case Kind::kDaisy:
      PaintPetals(image, f, 11, s * 1.5, s * 0.42, hazed(Rgb255(250, 250, 244)),
                  hazed(Rgb255(246, 196, 40)), s * 0.4);
      break;
    case Kind::kButtercup:
      PaintPetals(image, f, 5, s * 1.1, s * 0.9, hazed(Rgb255(252, 214, 30)),
                  hazed(Rgb255(220, 170, 20)), s * 0.3);
      break;
    case Kind::kCornflower:
      PaintPetals(image, f, 8, s * 1.3, s * 0.55, hazed(Rgb255(70, 100, 230)),
                  hazed(Rgb255(60, 40, 120)), s * 0.3);
      break;
    case Kind::kGrass:
      break;
  }
}

}  // namespace

Image RenderFlowerMeadow() {
  Image image = Shade(kPictureWidth, kPictureHeight, Landscape);
  // HillTop gives about row 282 here, so the oak is rooted below the horizon, in the meadow.
  PaintOak(image, {150, HillTop(150, 0) + 3}, 40);
  // Plants returns them farthest first, so nearer flowers overlap the ones behind, and the oak
  // too.
  for (const Plant& plant : Plants()) PaintPlant(image, plant);
  return image;
}
