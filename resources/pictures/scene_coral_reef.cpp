// A sunlit coral reef: light rippling down from the surface, brain corals, branching corals,
// sea fans and sponges on the sand, and fish gathering in the blue.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

// Shades a backdrop of water, sand, distant banks and rock for each pixel, then paints rows of
// corals and groups of fish over it from back to front, with bubbles last. Painted things pass
// their colours through Hazed, which mixes in OpenWater at the same point, so distance is a matter
// of each call's haze value and its place in the order. One random generator runs through the
// whole scene, so an extra draw anywhere changes what is drawn after it.
constexpr double kSandLine = 386;

// Also serves as the haze colour for sand, rock and painted things, so a change here tints the
// whole scene.
Rgb OpenWater(Vec2 p) {
  Rgb water = Ramp({{0, Rgb255(70, 210, 230)},
                    {150, Rgb255(20, 140, 196)},
                    {330, Rgb255(10, 80, 150)},
                    {480, Rgb255(6, 50, 110)}},
                   p.y);
  // Shafts of sunlight fanning down from the rippling surface.
  double angle = std::atan2(p.x - 360, p.y + 260);
  // The rays meet at (360, -260), well above the picture, so they spread only gently. Noise taken
  // by angle keeps each one straight.
  double shafts = SmoothStep(0.1, 0.65, Fbm({angle * 14, 0.5}, 701, 4));
  water = water + Rgb255(150, 240, 240) * (0.28 * shafts * std::exp(-p.y / 260));
  // The underside of the surface, bright where the waves focus the sky.
  double surface = std::exp(-p.y / 14);
  // Peaks where the noise crosses zero, and the sixth power narrows those crossings to bright
  // lines.
  double ripple = std::pow(1 - std::abs(Fbm({p.x / 40, p.y / 8}, 702, 3)), 6);
  return water + Rgb255(200, 250, 255) * (surface * (0.3 + 0.7 * ripple));
}

// Patterns of focused light that the waves throw on the sand.
double Caustics(Vec2 p) {
  // Bends the coordinates before the net is sampled, so that its lines waver.
  Vec2 warp{Fbm(p * (1.0 / 60), 711, 3), Fbm(p * (1.0 / 60) + Vec2{5, 5}, 712, 3)};
  Vec2 q = p * (1.0 / 26) + warp * 1.5;
  double net = 1 - std::abs(Noise(q, 713));
  double net2 = 1 - std::abs(Noise(q * 1.7 + Vec2{3, 1}, 714));
  // High powers leave thin lines around the zeros of the noise: a value of 0.1 gives 0.43 in the
  // first net, 0.5 gives only 0.004.
  return std::pow(net, 8) + 0.6 * std::pow(net2, 10);
}

Rgb Sand(Vec2 p) {
  double d = p.y - kSandLine;
  // The divisor grows with d, from 6 at the sand line to 13.5 at d 94, so ripples widen toward the
  // viewer.
  double ripples =
      0.5 + 0.5 * std::sin(p.x / (6 + d * 0.08) + 3 * Fbm({p.x / 80, p.y / 30}, 720, 3));
  Rgb sand = Mix(Rgb255(170, 180, 150), Rgb255(230, 226, 186), 0.35 + 0.3 * ripples);
  Vec2 ground{p.x, kSandLine + d * 3};  // flattened in perspective
  sand = sand + Rgb255(200, 250, 230) * (0.35 * Caustics(ground));
  return Mix(sand, OpenWater(p), 0.55 * std::exp(-d / 40));
}

// Distant reef banks: blue shapes dissolving into the water.
Rgb FarReef(Vec2 p, Rgb water) {
  // The top edge of the banks. Smaller y is higher, so positive noise raises it, and the last term
  // lifts the right side by up to 30 pixels.
  double top = kSandLine - 40 - 60 * Fbm({p.x / 130, 0.5}, 730, 5) - 30 * SmoothStep(400, 640, p.x);
  if (p.y < top) return water;
  double lumps = Fbm(p * (1.0 / 14), 731, 3);
  Rgb reef = Mix(Rgb255(30, 96, 140), Rgb255(60, 130, 160), 0.5 + 0.5 * lumps);
  return Mix(water, reef, SmoothStep(top, top + 2, p.y) * 0.8);
}

// The old reef the living corals grow on: lumpy rock crusted with pink algae.
double RockTop(double x) {
  // Height of the rock's edge at x. Noise of 0 puts it at y 394.1, and higher noise raises it. The
  // fixed second coordinate makes a single profile line.
  return kSandLine + 20 - 34 * (Fbm({x / 110, 4.5}, 735, 5) + 0.35);
}

Rgb Rock(Vec2 p, Rgb behind) {
  double top = RockTop(p.x);
  // The soft edge below starts one pixel above the top, so the early return must leave that pixel
  // out.
  if (p.y < top - 1) return behind;
  double lumps = Fbm(p * (1.0 / 9), 736, 4);
  double crust = SmoothStep(0.0, 0.4, Fbm(p * (1.0 / 22), 737, 3));
  Rgb rock = Mix(Rgb255(90, 100, 110), Rgb255(190, 120, 130), crust);
  // Shades the rock from 1.05 at its top to 0.65 sixty pixels down.
  rock = rock * (0.75 + 0.35 * lumps) * (1.05 - 0.4 * SmoothStep(top, top + 60, p.y));
  rock = rock + Rgb255(200, 250, 230) * (0.25 * Caustics(p * 1.3));
  return Mix(behind, Mix(rock, OpenWater(p), 0.3), SmoothStep(top - 1, top + 1, p.y));
}

Rgb Backdrop(Vec2 p) {
  Rgb colour = p.y < kSandLine ? OpenWater(p) : Sand(p);
  // FarReef colours everything below its top edge, so this limit keeps it off the sand farther
  // down. Rock comes last and covers both.
  if (p.y < kSandLine + 10) colour = FarReef(p, colour);
  return Rock(p, colour);
}

// Water between the viewer and a thing at `haze` (0 near, 1 lost in the blue).
Rgb Hazed(Rgb colour, Vec2 p, double haze) {
  return Mix(colour, OpenWater(p), haze);
}

void PaintBrainCoral(Image& image, Vec2 base, double radius, Rgb colour, double haze) {
  double height = radius * 0.72;
  Vec2 centre{base.x, base.y};
  Paint(
      image, {base.x - radius, base.y - height, base.x + radius, base.y + 2},
      [=](Vec2 p) {
        // The larger of two distances is the overlap of the shapes: an ellipse cut flat one pixel
        // below the base, leaving a dome.
        return std::max(EllipseDistance(p, centre, radius, height), p.y - base.y - 1);
      },
      [=](Vec2 p) {
        // Meandering grooves over a dome lit from above.
        double maze = std::sin(18 * Fbm((p - base) * (1 / (radius * 0.35)), 740, 3));
        double dome = Clamp01((base.y - p.y) / height);
        Rgb c = colour * (0.55 + 0.55 * dome) * (0.82 + 0.18 * maze);
        return Hazed(c, p, haze);
      });
}

// Paints one branch, then calls itself from the branch's end with depth reduced by one until depth
// is 0. Depth 4 gives five generations, between 31 and 121 strokes, so raising it soon gets
// costly.
void PaintBranchingCoral(Image& image, Vec2 from, double angle, double length, double width,
                         int depth, Rgb colour, double haze, Random& random) {
  Vec2 to = from + Vec2{std::cos(angle), -std::sin(angle)} * length;
  // Only the last generation gets the pale tint.
  double tip = depth == 0 ? 1.0 : 0.0;
  Paint(
      image,
      {std::min(from.x, to.x) - width, std::min(from.y, to.y) - width,
       std::max(from.x, to.x) + width, std::max(from.y, to.y) + width},
      [=](Vec2 p) { return StrokeDistance(p, from, to, width, width * 0.8); },
      [=](Vec2 p) {
        double lit = 0.75 + 0.35 * (from.x - p.x) / width * 0.3;
        Rgb c = Mix(colour * lit, Rgb255(255, 230, 240), 0.35 * tip);
        return Hazed(c, p, haze);
      });
  if (depth == 0) return;
  int branches = random.Chance(0.3) ? 3 : 2;
  for (int i = 0; i < branches; ++i) {
    // Spreads branches evenly about the parent's direction: two get -0.5 and 0.5 times a random
    // angle, three get -1, 0 and 1, so the middle one goes straight on.
    double turn = (i - (branches - 1) / 2.0) * random.Uniform(0.35, 0.6);
    // The width factor 0.78 nearly matches the 0.8 to which the parent tapers, so the joint shows
    // hardly any step.
    PaintBranchingCoral(image, to, angle + turn, length * random.Uniform(0.7, 0.85), width * 0.78,
                        depth - 1, colour, haze, random);
  }
}

void PaintSeaFan(Image& image, Vec2 base, double size, Rgb colour, double haze) {
  Vec2 centre = base - Vec2{0, size * 0.75};
  // A lattice of fine branches spreading from the foot, the water showing between them.
  auto lattice = [=](Vec2 p) {
    Vec2 d = p - base;
    double r = Length(d);
    double angle = std::atan2(d.x, -d.y);
    // Near a zero the sine grows 30 times as fast as the angle. Multiplying by r / 30 turns that
    // into pixels, so ribs stay equally thin from foot to rim.
    double radial = std::abs(std::sin(angle * 30 + 2 * Fbm(p * (1 / 20.0), 750, 2))) * r / 30;
    // Dividing by 0.4 gives pixels in the same way. Rings lie about 7.9 pixels apart, which is pi
    // / 0.4.
    double rings = std::abs(std::sin(r * 0.4 + 3 * Fbm(p * (1 / 16.0), 751, 2))) / 0.4;
    // The smaller distance joins ribs and rings, and 0.7 is half the thickness of a strand.
    return std::min(radial, rings) - 0.7;
  };
  Paint(
      image, {base.x - size, base.y - size * 1.6, base.x + size, base.y + 1},
      [=](Vec2 p) { return std::max(EllipseDistance(p, centre, size, size * 0.8), lattice(p)); },
      [=](Vec2 p) {
        double top = Clamp01((base.y - p.y) / (size * 1.5));
        return Hazed(colour * (0.8 + 0.35 * top), p, haze);
      });
  // A short stem, narrowing upward, drawn over the foot where the ribs converge.
  Paint(
      image, {base.x - 4, base.y - size * 0.4, base.x + 4, base.y + 1},
      [=](Vec2 p) {
        return StrokeDistance(p, base, base - Vec2{0, size * 0.3}, 4, 2);
      },
      Hazed(colour * 0.7, base, haze));
}

// Soft tentacles waving up from a foot, their tips glowing.
void PaintAnemone(Image& image, Vec2 base, double size, Rgb colour, double haze, Random& random) {
  for (int i = 0; i < 26; ++i) {
    // 1.5708 is a quarter turn, straight up, and tentacles lean up to 1.1 radians to either side.
    double angle = 1.5708 + random.Uniform(-1.1, 1.1);
    double length = size * random.Uniform(0.6, 1.0);
    Vec2 root = base + Vec2{random.Uniform(-size * 0.3, size * 0.3), 0};
    double bend = random.Uniform(-0.5, 0.5);
    Vec2 mid = root + Vec2{std::cos(angle), -std::sin(angle)} * (length * 0.5);
    // The upper half turns by `bend` from the lower one, giving each tentacle a single kink.
    Vec2 tip = mid + Vec2{std::cos(angle + bend), -std::sin(angle + bend)} * (length * 0.5);
    double w = size * 0.12;
    Bounds b{std::min({root.x, tip.x, mid.x}) - w, std::min({root.y, tip.y, mid.y}) - w,
             std::max({root.x, tip.x, mid.x}) + w, std::max({root.y, tip.y, mid.y}) + w};
    auto d = [=](Vec2 p) {
      return std::min(StrokeDistance(p, root, mid, w, w * 0.85),
                      StrokeDistance(p, mid, tip, w * 0.85, w * 0.6));
    };
    Paint(image, b, d, [=](Vec2 p) {
      // Squared below, so the glow gathers at the end: halfway along it is 0.15 of the mix, at
      // full length 0.6.
      double toward_tip = Clamp01(Length(p - root) / length);
      return Hazed(Mix(colour * 0.7, Rgb255(255, 240, 220), 0.6 * toward_tip * toward_tip), p,
                   haze);
    });
  }
}

void PaintSponges(Image& image, Vec2 base, double height, Rgb colour, double haze, Random& random) {
  for (int i = 0; i < 4; ++i) {
    // Tubes stand 0.3 of the height apart, centred on the base, and are nearly as wide as that, so
    // they crowd together.
    double x = base.x + (i - 1.5) * height * 0.3 + random.Uniform(-3, 3);
    double h = height * random.Uniform(0.55, 1.0);
    double w = height * random.Uniform(0.24, 0.3);
    Vec2 foot{x, base.y}, mouth{x + random.Uniform(-0.25, 0.25) * h, base.y - h};
    Paint(
        image,
        {std::min(foot.x, mouth.x) - w, mouth.y - w, std::max(foot.x, mouth.x) + w, foot.y + 2},
        [=](Vec2 p) { return StrokeDistance(p, foot, mouth, w * 0.8, w); },
        [=](Vec2 p) {
          // Measured from the tube's axis at the pixel's own height, so the shading follows a
          // leaning tube.
          double across = (p.x - Mix(foot.x, mouth.x, Clamp01((foot.y - p.y) / h))) / (w * 0.5);
          double ridges = 0.9 + 0.1 * std::sin((foot.y - p.y) * 0.6 + 2 * Fbm(p * 0.1, 752, 2));
          return Hazed(colour * ridges * (1.0 - 0.45 * across * across + 0.2 * across), p, haze);
        });
    // The dark opening has to come after its tube, or the tube would cover it.
    Paint(
        image, {mouth.x - w, mouth.y - w, mouth.x + w, mouth.y + w},
        [=](Vec2 p) { return EllipseDistance(p, mouth, w * 0.42, w * 0.18); },
        Hazed(colour * 0.3, mouth, haze));
  }
}

struct Fish {
  Vec2 at;
  double length;
  int facing;  // 1 swims right, -1 left
  Rgb body, fin;
  bool banded;  // white bands, as clownfish wear
};

// Paints the tail, then the body over its root, then the eye. Offsets along the fish are
// multiplied by `facing`, so one set of numbers serves both directions.
void PaintFish(Image& image, const Fish& f, double haze) {
  double l = f.length;
  Vec2 tail_root = f.at - Vec2{f.facing * l * 0.45, 0};
  Vec2 tail_top = tail_root - Vec2{f.facing * l * 0.3, l * 0.22};
  Vec2 tail_bottom = tail_root - Vec2{f.facing * l * 0.3, -l * 0.22};
  Bounds bounds{f.at.x - l, f.at.y - l * 0.4, f.at.x + l, f.at.y + l * 0.4};
  Paint(
      image, bounds,
      [=](Vec2 p) {
        // The tail's point is pushed 2 pixels into the body so that no gap shows.
        return PolygonDistance(p, {tail_root + Vec2{f.facing * 2.0, 0}, tail_top, tail_bottom});
      },
      Hazed(f.fin, f.at, haze));
  Paint(
      image, bounds, [=](Vec2 p) { return EllipseDistance(p, f.at, l * 0.5, l * 0.2); },
      [=](Vec2 p) {
        // 1 at the nose and -1 at the tail end, whichever way the fish swims. The bands sit at 0.4
        // and -0.15.
        double along = (p.x - f.at.x) * f.facing / (l * 0.5);
        double band = f.banded ? SmoothStep(0.12, 0.05,
                                            std::min(std::abs(along - 0.4), std::abs(along + 0.15)))
                               : 0;
        // -1 at the back and 1 at the belly, so brightness falls from 1.35 to 0.75.
        double belly = (p.y - f.at.y) / (l * 0.2);
        Rgb c = Mix(f.body * (1.05 - 0.3 * belly), Rgb255(250, 250, 245), band);
        return Hazed(c, p, haze);
      });
  // The eye's radius below has a floor of 0.7: a fish of length 16 would otherwise get 0.64.
  Vec2 eye = f.at + Vec2{f.facing * l * 0.3, -l * 0.04};
  Paint(
      image, {eye.x - 3, eye.y - 3, eye.x + 3, eye.y + 3},
      [=](Vec2 p) { return CircleDistance(p, eye, std::max(0.7, l * 0.04)); },
      Hazed(Rgb255(10, 10, 20), eye, haze));
}

void PaintSchool(Image& image, Vec2 centre, int count, double length, Rgb body, Rgb fin,
                 double haze, Random& random) {
  for (int i = 0; i < count; ++i) {
    Vec2 at = centre + Vec2{random.Uniform(-90, 90), random.Uniform(-36, 36)};
    // Facing is fixed at -1, so a whole school swims left.
    PaintFish(image, {at, length * random.Uniform(0.8, 1.2), -1, body, fin, false}, haze);
  }
}

void PaintBubbles(Image& image, Random& random) {
  for (int i = 0; i < 28; ++i) {
    // Bubbles climb 11 pixels at a time, from y 360 to 63, while the sine sways the column about x
    // 520.
    Vec2 at{520 + random.Uniform(-10, 10) + 8 * std::sin(i * 0.9), 360 - i * 11.0};
    double r = random.Uniform(1.2, 3.2);
    Paint(
        image, {at.x - r - 1, at.y - r - 1, at.x + r + 1, at.y + r + 1},
        [=](Vec2 p) { return std::abs(CircleDistance(p, at, r)) - 0.5; }, Rgb255(210, 250, 255),
        0.7);
  }
}

constexpr Rgb kCoralColours[] = {
    Rgb255(250, 110, 130), Rgb255(250, 160, 70), Rgb255(170, 80, 200), Rgb255(230, 200, 90),
    Rgb255(120, 200, 150), Rgb255(240, 80, 90),  Rgb255(90, 150, 230), Rgb255(250, 140, 200),
};

// One row of the reef: corals of every kind side by side at one distance.
void PaintReefRow(Image& image, double foot, double scale, double haze, int count, Random& random) {
  for (int i = 0; i < count; ++i) {
    // One coral to each equal slot across the picture, shifted within it, so a row has neither
    // large gaps nor an even beat.
    double x = (i + random.Uniform(0.1, 0.9)) * kPictureWidth / count;
    Vec2 base{x, foot + random.Uniform(-6, 6) * scale};
    Rgb colour = kCoralColours[size_t(random.Uniform(0, std::size(kCoralColours)))];
    // Branching corals and brain corals are the commonest.
    constexpr int kKinds[] = {0, 0, 1, 1, 1, 2, 3, 4, 4};
    // The table holds weights: of nine entries, two are brain corals, three branching corals, one
    // a sea fan, one sponges and two anemones. A new kind needs an entry and a case, since
    // unmatched numbers become anemones.
    switch (kKinds[size_t(random.Uniform(0, std::size(kKinds)))]) {
      case 0:
        PaintBrainCoral(image, base, 44 * scale * random.Uniform(0.8, 1.2), colour, haze);
        break;
      case 1:
        PaintBranchingCoral(image, base, 1.57 + random.Uniform(-0.2, 0.2), 30 * scale, 10 * scale,
                            4, colour, haze, random);
        break;
      case 2:
        PaintSeaFan(image, base, 50 * scale * random.Uniform(0.8, 1.2), colour, haze);
        break;
      case 3:
        PaintSponges(image, base, 60 * scale * random.Uniform(0.8, 1.2), colour, haze, random);
        break;
      default:
        PaintAnemone(image, base, 34 * scale, colour, haze, random);
        break;
    }
  }
}

}  // namespace

Image RenderCoralReef() {
  Image image = Shade(kPictureWidth, kPictureHeight, Backdrop);
  Random random(760);
  // Rows go from far to near, with scale rising from 0.6 to 1.7 and haze falling from 0.5 to 0.
  PaintReefRow(image, kSandLine + 2, 0.6, 0.5, 14, random);
  PaintSchool(image, {300, 170}, 26, 16, Rgb255(90, 150, 230), Rgb255(60, 110, 200), 0.35, random);
  PaintReefRow(image, kSandLine + 26, 0.95, 0.25, 10, random);
  // The two large fish come before the front row, so its corals can hide parts of them.
  PaintFish(image, {{420, 262}, 44, 1, Rgb255(250, 120, 30), Rgb255(230, 90, 20), true}, 0.05);
  PaintFish(image, {{190, 300}, 52, -1, Rgb255(40, 90, 220), Rgb255(250, 210, 40), false}, 0.05);
  PaintSchool(image, {540, 330}, 9, 12, Rgb255(250, 220, 60), Rgb255(240, 180, 40), 0.1, random);
  PaintReefRow(image, kSandLine + 86, 1.7, 0.0, 7, random);
  PaintBubbles(image, random);
  return image;
}
