// A bamboo grove in morning mist: ranks of jointed stalks fading back into soft light, sprays
// of slender leaves, and a mossy path of stepping stones.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

// Shades the whole picture with mist and mossy ground, then paints ranks of bamboo over it from
// the table kRanks, farthest first, so that nearer stalks cover farther ones. Stalks and leaves
// are blended toward the mist colour at their own place by their rank's haze, which makes the far
// ranks dissolve into the backdrop. Each rank seeds its own random generator, so altering the
// draws in one rank leaves the others as they were.
constexpr Vec2 kLight{520, -40};

Rgb Mist(Vec2 p) {
  Rgb mist =
      Ramp({{0, Rgb255(226, 236, 214)}, {300, Rgb255(200, 218, 192)}, {480, Rgb255(170, 196, 164)}},
           p.y);
  mist = mist + Rgb255(255, 246, 210) * (0.35 * Glow(p, kLight, 260));
  // Soft shafts of light slanting down from the upper right.
  double angle = std::atan2(p.x - kLight.x, p.y - kLight.y);
  // The noise depends on the angle alone, so a shaft keeps its strength along a straight ray from
  // the light.
  double shafts = SmoothStep(0.0, 0.7, Fbm({angle * 10, 0.5}, 801, 3));
  return mist + Rgb255(255, 250, 220) * (0.12 * shafts * SmoothStep(0, 200, p.y));
}

Rgb Ground(Vec2 p) {
  constexpr double kTop = 404;
  if (p.y < kTop) return Mist(p);
  double d = p.y - kTop;
  // Perspective: z is 50 at the top edge of the ground and about 3.7 at y 480. The 6 keeps the
  // division finite where d is 0.
  double z = 300 / (d + 6);
  double x = (p.x - 300) / (d + 6);
  double moss = Fbm({x * 10, z * 10}, 810, 5);
  Rgb ground = Mix(Rgb255(46, 78, 34), Rgb255(110, 150, 64), Clamp01(0.5 + moss));
  // Stepping stones winding away into the mist.
  double lane = x - 0.25 * std::sin(z * 0.35);
  // Each stone takes 2 units of z. At z 3.66 the stone is number 1 and `along`, which runs from
  // -0.5 to 0.5, is 0.33.
  int stone = int(std::floor(z * 0.5));
  double along = z * 0.5 - stone - 0.5;
  double across = lane + (Random01(stone, 0, 811) - 0.5) * 0.2;
  // A stone reaches 0.36 along a cell whose half length is 0.5, so it ends before the next cell,
  // where the sideways shift jumps.
  double r = std::hypot(across / 0.32, along / 0.36);
  double rim = SmoothStep(1.0, 0.9, r + 0.05 * Fbm({x * 20, z * 20}, 812, 2));
  Rgb stone_colour =
      Mix(Rgb255(120, 124, 110), Rgb255(176, 178, 160), Clamp01(0.6 - along + 0.3 * moss));
  ground = Mix(ground, stone_colour, rim);
  // Mist covers 95% at the far edge, hiding the seam with the backdrop, and thins toward 35% near
  // the viewer.
  return Mix(ground, Mist(p), 0.35 + 0.6 * std::exp(-d / 24));
}

struct Rank {
  int count;
  double width;    // of a stalk
  double segment;  // height between joints
  double haze;     // share of mist in front of the rank
  uint32_t seed;
};

// Keep these from far to near: PaintRank is called in this order, and later ranks cover earlier
// ones.
constexpr Rank kRanks[] = {
    {28, 5, 40, 0.88, 820},  {22, 8, 52, 0.76, 821}, {15, 13, 66, 0.6, 822},
    {10, 20, 84, 0.42, 823}, {6, 30, 104, 0.2, 824}, {3, 46, 130, 0.0, 825},
};

Rgb Hazed(Rgb colour, Vec2 p, double haze) {
  return Mix(colour, Mist(p), haze);
}

struct Stalk {
  double foot_x;
  double lean;  // horizontal drift per pixel of height
  double width;
  double phase;  // where the joints fall
  Rgb colour;
};

// Lean is measured from y 480, so a lean of 0.05 puts the centre 24 pixels to the right at y 0.
double StalkCentre(const Stalk& s, double y) {
  return s.foot_x + s.lean * (480 - y);
}

void PaintStalk(Image& image, const Stalk& s, const Rank& rank) {
  Vec2 foot{s.foot_x, 490}, top{StalkCentre(s, -20), -20};
  Paint(
      image, {std::min(foot.x, top.x) - s.width, -20, std::max(foot.x, top.x) + s.width, 490},
      [=](Vec2 p) { return StrokeDistance(p, foot, top, s.width, s.width); },
      [=, &rank](Vec2 p) {
        // Runs from -1 at the left edge to 1 at the right, following the lean.
        double across = (p.x - StalkCentre(s, p.y)) / (s.width * 0.5);
        // Round stalk lit from the upper right: a soft sheen on that side, dark edges.
        double sheen = std::exp(-std::pow((across - 0.35) / 0.3, 2));
        Rgb c = s.colour * (0.55 + 0.35 * (1 - across * across)) +
                Rgb255(200, 220, 150) * (0.35 * sheen);
        // Pixels below the last joint. Ten extra segments keep the sum positive above the picture,
        // since fmod keeps the sign of its first argument: with segment 40, phase 10 and y -20 it
        // gives 30.
        double joint = std::fmod(p.y + s.phase + 10 * rank.segment, rank.segment);
        double ring = SmoothStep(2.2, 0.8, std::abs(joint - 2));
        double swelling = SmoothStep(8, 0, joint) * 0.12;
        c = Mix(c * (1 + swelling), Rgb255(196, 204, 150), ring * 0.35);
        c = Mix(c, c * 0.55, SmoothStep(1.5, 0, joint) * SmoothStep(-1.5, 0, joint - 3));
        return Hazed(c, p, rank.haze * (0.9 + 0.1 * p.y / 480));
      });
}

// A spray of slender leaves hanging from a twig at a joint.
void PaintLeafSpray(Image& image, Vec2 root, double size, double side, const Rank& rank,
                    Random& random) {
  Vec2 twig_end = root + Vec2{side * size * 0.5, -size * 0.15};
  Paint(
      image,
      {std::min(root.x, twig_end.x) - 2, twig_end.y - 2, std::max(root.x, twig_end.x) + 2,
       root.y + 2},
      [=](Vec2 p) {
        return StrokeDistance(p, root, twig_end, size * 0.04 + 0.6, size * 0.02 + 0.4);
      },
      Hazed(Rgb255(70, 96, 40), root, rank.haze));
  int leaves = 4 + int(random.Uniform(0, 4));
  for (int i = 0; i < leaves; ++i) {
    // Angles turn anticlockwise from the right, and the minus on the sine allows for y growing
    // downward. Most leaves therefore hang, and the second range roughly mirrors the first.
    double angle = side > 0 ? random.Uniform(-1.3, 0.1) : random.Uniform(3.0, 4.4);
    double length = size * random.Uniform(0.7, 1.1);
    Vec2 base = twig_end + Vec2{random.Uniform(-2, 2), random.Uniform(-2, 2)} * (size * 0.05);
    Vec2 tip = base + Vec2{std::cos(angle), -std::sin(angle)} * length;
    // Taken before the tip is lowered, so the middle ends up above the line from base to tip and
    // the leaf arches.
    Vec2 mid = (base + tip) * 0.5 + Vec2{0, length * 0.08};
    tip = tip + Vec2{0, length * 0.25};  // leaves droop toward their tips
    double w = length * 0.12;
    Rgb colour = Mix(Rgb255(60, 110, 40), Rgb255(130, 170, 60), random.Uniform(0, 1));
    Bounds b{std::min({base.x, tip.x, mid.x}) - w, std::min({base.y, tip.y, mid.y}) - w,
             std::max({base.x, tip.x, mid.x}) + w, std::max({base.y, tip.y, mid.y}) + w};
    Paint(
        image, b,
        [=](Vec2 p) {
          // Two strokes share the width w at the middle, so the blade swells and then narrows to a
          // point without a step.
          return std::min(StrokeDistance(p, base, mid, w * 0.5, w),
                          StrokeDistance(p, mid, tip, w, 0.3));
        },
        [=, &rank](Vec2 p) {
          double lit = Clamp01(0.5 + (mid.y - p.y) / (w * 2));
          return Hazed(colour * (0.7 + 0.5 * lit), p, rank.haze);
        });
  }
}

void PaintRank(Image& image, const Rank& rank) {
  Random random(rank.seed);
  double spacing = (kPictureWidth + 80.0) / rank.count;
  for (int i = 0; i < rank.count; ++i) {
    Stalk s;
    // One stalk to a slot, with the row reaching 40 pixels past both sides. The jitter keeps
    // neighbouring feet at least 0.3 of a slot apart.
    s.foot_x = -40 + (i + random.Uniform(0.15, 0.85)) * spacing;
    s.lean = random.Uniform(-0.05, 0.05);
    s.width = rank.width * random.Uniform(0.8, 1.15);
    // Joints fall where y + phase is a multiple of the segment: 40 and 10 give y 30, 70, 110.
    // PaintStalk and the loop below must agree on this.
    s.phase = random.Uniform(0, rank.segment);
    s.colour =
        Ramp({{0, Rgb255(50, 104, 56)}, {0.6, Rgb255(90, 132, 44)}, {1, Rgb255(150, 156, 60)}},
             random.Uniform(0, 1));
    PaintStalk(image, s, rank);
    // Leaves sprout from the upper joints.
    for (double y = std::fmod(rank.segment * 10 - s.phase, rank.segment); y < 300;
         y += rank.segment) {
      if (!random.Chance(0.55)) continue;
      double side = random.Chance(0.5) ? 1 : -1;
      // Just inside the stalk's edge, which is 0.5 of the width from the centre, so the twig shows
      // no gap.
      Vec2 root{StalkCentre(s, y) + side * s.width * 0.4, y};
      PaintLeafSpray(image, root, rank.width * 2.2 + 12, side, rank, random);
    }
  }
}

}  // namespace

Image RenderBambooGrove() {
  Image image = Shade(kPictureWidth, kPictureHeight, Ground);
  for (const Rank& rank : kRanks) PaintRank(image, rank);
  return image;
}
