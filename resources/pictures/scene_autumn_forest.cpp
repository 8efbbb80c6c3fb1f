// An autumn forest in morning haze: rows of trunks fading into the light, blazing canopies,
// sunbeams slanting through, a leaf-strewn path and leaves falling.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

constexpr double kHorizon = 300;
constexpr Vec2 kSun{350, 70};
constexpr int kRows = 5;  // rows of trees, the farthest first

Rgb HazeColour(Vec2 p) {
  double d = Length(p - kSun);
  Rgb haze = Ramp(
      {{0, Rgb255(255, 244, 204)}, {160, Rgb255(250, 208, 140)}, {420, Rgb255(214, 150, 92)}}, d);
  return haze;
}

// Beams of sunlight fanning down from the sun through gaps in the canopy.
double Sunbeams(Vec2 p) {
  Vec2 d = p - kSun;
  if (d.y <= 0) return 0;
  double angle = std::atan2(d.x, d.y);
  double beams = SmoothStep(0.1, 0.7, Fbm({angle * 9, 0.3}, 401, 4));
  return beams * SmoothStep(0, 120, d.y) * std::exp(-Length(d) / 420);
}

struct Row {
  double foot;     // where the trunks meet the ground
  double spacing;  // between trunks
  double width;    // of a trunk
  double crown;    // height of the crowns' centres
  double fog;      // share of haze in front of the row
  uint32_t seed;
};

constexpr Row kTreeRows[kRows] = {
    {kHorizon + 4, 24, 4, 150, 0.82, 410},      {kHorizon + 14, 40, 7, 120, 0.66, 420},
    {kHorizon + 34, 70, 12, 80, 0.48, 430},     {kHorizon + 72, 124, 20, 20, 0.26, 440},
    {kHorizon + 150, 250, 38, -120, 0.04, 450},
};

struct Tree {
  double x;  // of the trunk at its foot
  double lean;
  double width;
};

// The tree of a row standing in grid cell `cell`, if any.
bool TreeInCell(const Row& row, int cell, Tree* tree) {
  if (Random01(cell, 0, row.seed) < 0.12) return false;  // a gap in the row
  tree->x = (cell + 0.2 + 0.6 * Random01(cell, 1, row.seed)) * row.spacing;
  tree->lean = (Random01(cell, 2, row.seed) - 0.5) * 0.1;
  tree->width = row.width * (0.7 + 0.6 * Random01(cell, 3, row.seed));
  return true;
}

// The trunk of a row nearest to the point: signed distance to its edge in pixels, and how far
// across it the point lies (-1 at the left edge, 1 at the right).
double TrunkDistance(const Row& row, Vec2 p, double* across) {
  int cell = int(std::floor(p.x / row.spacing));
  double best = 1e9;
  for (int c = cell - 1; c <= cell + 1; ++c) {
    Tree tree;
    if (!TreeInCell(row, c, &tree)) continue;
    double rise = row.foot - p.y;
    double flare = 1 + 0.7 * std::exp(-rise / (tree.width * 0.7));  // roots spread out
    double half = tree.width * 0.5 * flare * (1 - 0.2 * rise / row.foot);
    double centre = tree.x + tree.lean * rise + 1.5 * Noise({p.y / 40, double(c)}, row.seed + 4);
    double d = std::abs(p.x - centre) - half;
    if (d < best) best = d, *across = (p.x - centre) / half;
  }
  return std::max(best, p.y - row.foot);
}

Rgb LeafColour(double pick, double light) {
  Rgb leaf = Ramp({{0.00, Rgb255(150, 28, 20)},
                   {0.30, Rgb255(206, 60, 24)},
                   {0.55, Rgb255(236, 128, 30)},
                   {0.80, Rgb255(246, 190, 50)},
                   {1.00, Rgb255(170, 160, 52)}},
                  pick);
  return Mix(leaf * 0.45, leaf * 1.15, light);
}

// The crowns of a row: a ragged cloud of leaf clumps around the top of every trunk.
bool Foliage(const Row& row, Vec2 p, Rgb* colour) {
  double size = row.spacing * 0.75;
  int cell = int(std::floor(p.x / row.spacing));
  double crown = 0;
  for (int c = cell - 2; c <= cell + 2; ++c) {
    Tree tree;
    if (!TreeInCell(row, c, &tree)) continue;
    Vec2 centre{tree.x + tree.lean * (row.foot - row.crown), row.crown};
    Vec2 d = p - centre;
    crown = std::max(crown, 1 - std::hypot(d.x / size, d.y / (size * 1.1)));
  }
  double clumps = Fbm(p * (1 / (size * 0.5)), row.seed + 5, 4);
  double leafy = Fbm(p * (1 / (size * 0.09)), row.seed + 6, 3);
  double density = crown + 0.45 * clumps + 0.22 * leafy - 0.25;
  if (density < 0) return false;
  double pick = Clamp01(0.5 + 0.9 * Fbm(p * (1 / (size * 1.5)), row.seed + 7, 3));
  // Leaves toward the sun glow with light shining through them.
  double light = Clamp01(0.35 + 1.1 * leafy + 0.5 * (p.y < row.crown ? 0.3 : -0.2));
  *colour = LeafColour(pick, light);
  return true;
}

// The forest floor: fallen leaves, a path winding away, pools of sunlight.
Rgb Ground(Vec2 p) {
  double d = p.y - kHorizon;
  double z = 400 / (d + 4);  // distance along the floor
  double x = (p.x - 320) / (d + 4);
  // Floor coordinates are in units of the eye's height, the same along and across.
  double path_centre = 0.35 * std::sin(z * 0.12 + 0.8) - 0.1;
  double path =
      SmoothStep(0.3, 0.16, std::abs(x - path_centre) + 0.05 * Fbm({x * 6, z * 6}, 463, 3));
  double litter = Fbm({x * 22, z * 22}, 460, 4);
  double pick = Clamp01(0.5 + 1.1 * Fbm({x * 3, z * 3}, 461, 3));
  Rgb leaves = LeafColour(pick * 0.8, Clamp01(0.45 + litter)) * 0.75;
  Rgb earth = Mix(Rgb255(120, 78, 46), Rgb255(200, 150, 96), Clamp01(0.5 + litter));
  Rgb floor = Mix(leaves, earth, path * 0.8);
  double dapple = SmoothStep(0.0, 0.5, Fbm({x * 1.2, z * 1.2}, 462, 3));
  floor = floor * (0.65 + 0.55 * dapple);
  return Mix(floor, HazeColour(p), 0.8 * std::exp(-d / 22));
}

Rgb Forest(Vec2 p) {
  Rgb colour = p.y < kHorizon ? HazeColour(p) : Ground(p);
  double fog = 1;
  for (int i = 0; i < kRows; ++i) {
    const Row& row = kTreeRows[i];
    Rgb leaves;
    if (Foliage(row, p, &leaves)) {
      colour = Mix(leaves, HazeColour(p), row.fog), fog = row.fog;
    }
    double across = 0;
    double d = TrunkDistance(row, p, &across);
    if (d < 0.5) {
      // Bark lit from behind: a bright rim toward the sun, dark in the middle.
      double bark = 0.5 + 0.5 * Fbm({across * 2, p.y / (row.width * 0.6)}, row.seed + 8, 3);
      double facing_sun = (p.x < kSun.x ? across : -across);
      double rim = SmoothStep(0.55, 1.0, facing_sun);
      Rgb trunk = Mix(Rgb255(26, 16, 14), Rgb255(62, 40, 30), bark);
      trunk = Mix(trunk, Rgb255(250, 184, 110), rim * 0.55);
      colour = Mix(colour, Mix(trunk, HazeColour(p), row.fog), Clamp01(0.5 - d));
      fog = row.fog;
    }
  }
  return colour + Rgb255(255, 226, 160) * (0.45 * Sunbeams(p) * (0.3 + 0.7 * fog));
}

void PaintFallingLeaves(Image& image) {
  Random random(470);
  for (int i = 0; i < 46; ++i) {
    Vec2 at{random.Uniform(0, kPictureWidth), random.Uniform(20, kPictureHeight - 20)};
    double size = random.Uniform(2.5, 6.5);
    double angle = random.Uniform(0, 3.14);
    Rgb colour = LeafColour(random.Uniform(0.1, 0.85), random.Uniform(0.4, 1));
    Paint(
        image, {at.x - size, at.y - size, at.x + size, at.y + size},
        [=](Vec2 p) { return EllipseDistance(p, at, size, size * 0.45, angle); },
        [=](Vec2 p) { return colour * (0.85 + 0.3 * ((p.x - at.x) / size)); });
  }
}

}  // namespace

Image RenderAutumnForest() {
  Image image = Shade(kPictureWidth, kPictureHeight, Forest);
  PaintFallingLeaves(image);
  return image;
}
