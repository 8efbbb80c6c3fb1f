// A city skyline at dusk: the afterglow fading behind towers whose windows are lighting up, a
// new moon, a bridge strung with lamps, and the river mirroring it all.
#include <cmath>
#include <vector>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"
#include "starfield.h"

namespace {

constexpr double kWaterline = 392;

enum class Roof { kFlat, kSetback, kSpire, kGable };

struct Building {
  double left, right, top;
  Roof roof;
  double window_width, window_height;  // spacing of the window grid
  double lit;                          // share of windows alight
  uint32_t seed;
};

struct Skyline {
  std::vector<Building> buildings;
  Rgb facade;
  double haze;
};

std::vector<Skyline> MakeSkylines() {
  std::vector<Skyline> skylines;
  Random random(1101);
  struct Layer {
    double min_height, max_height, min_width, max_width, window, lit, haze;
    double from;  // the layer's first building: the bridge keeps the left of the front clear
    Rgb facade;
  };
  constexpr Layer kLayers[] = {
      {60, 210, 20, 46, 4, 0.15, 0.6, -20, Rgb255(70, 60, 110)},
      {40, 170, 26, 60, 6, 0.36, 0.32, -20, Rgb255(36, 34, 70)},
      {20, 150, 34, 80, 8, 0.5, 0.0, 262, Rgb255(14, 14, 30)},
  };
  for (const Layer& layer : kLayers) {
    Skyline skyline{{}, layer.facade, layer.haze};
    for (double x = layer.from; x < kPictureWidth + 20;) {
      double width = random.Uniform(layer.min_width, layer.max_width);
      // Tall towers gather in the middle of the city.
      double centre = std::exp(-std::pow((x - 380) / 200, 2));
      double height = Mix(layer.min_height, layer.max_height,
                          std::pow(random.Uniform(0.1, 1), 1.5) * (0.3 + 0.7 * centre));
      auto roof = Roof(int(random.Uniform(0, 4)));
      skyline.buildings.push_back({x, x + width, kWaterline - height, roof, layer.window,
                                   layer.window * 1.3, layer.lit * random.Uniform(0.3, 1.6),
                                   uint32_t(random.Uniform(0, 1e6))});
      x += width * random.Uniform(0.6, 1.05);  // buildings overlap a little
    }
    skylines.push_back(skyline);
  }
  return skylines;
}

const std::vector<Skyline>& Skylines() {
  static const std::vector<Skyline> skylines = MakeSkylines();
  return skylines;
}

// Whether a point is inside the building, roof included.
bool Inside(const Building& b, Vec2 p) {
  if (p.x < b.left || p.x >= b.right || p.y > kWaterline) return false;
  double width = b.right - b.left, mid = (b.left + b.right) / 2;
  switch (b.roof) {
    case Roof::kFlat:
      return p.y >= b.top;
    case Roof::kSetback:
      return p.y >= b.top + 24 || (std::abs(p.x - mid) < width * 0.3 && p.y >= b.top);
    case Roof::kSpire:
      return p.y >= b.top || (std::abs(p.x - mid) < 1.2 && p.y >= b.top - width * 0.8) ||
             (std::abs(p.x - mid) < width * 0.15 && p.y >= b.top - 10);
    case Roof::kGable:
      return p.y >= b.top + std::abs(p.x - mid) * 0.6 - width * 0.3;
  }
  return false;
}

Rgb Facade(const Building& b, const Skyline& s, Vec2 p) {
  double u = (p.x - b.left) / b.window_width;
  double v = (p.y - b.top) / b.window_height;
  auto column = int(std::floor(u)), row = int(std::floor(v));
  double fu = u - column, fv = v - row;
  // Facades catch a little of the afterglow low down and toward the west.
  Rgb wall = s.facade * (1 + 0.3 * (p.y - b.top) / (kWaterline - b.top));
  bool in_window = fu > 0.25 && fu < 0.75 && fv > 0.3 && fv < 0.8 && p.y > b.top + 6 &&
                   p.x > b.left + 2 && p.x < b.right - 2;
  if (!in_window) return wall;
  // Whole floors tend to be lit or dark together.
  double floor = Random01(0, row, b.seed + 2);
  double chance = 0.5 * Random01(column, row, b.seed) + 0.5 * floor;
  if (chance > b.lit) return Mix(wall, Rgb255(90, 90, 140), 0.25);
  double tone = Random01(column, row, b.seed + 1);
  return Ramp({{0, Rgb255(255, 190, 90)}, {0.6, Rgb255(255, 226, 150)}, {1, Rgb255(200, 220, 255)}},
              tone);
}

Rgb Sky(Vec2 p) {
  double t = p.y / kWaterline;
  Rgb sky = Ramp({{0.00, Rgb255(14, 22, 66)},
                  {0.40, Rgb255(54, 52, 120)},
                  {0.70, Rgb255(150, 86, 130)},
                  {0.88, Rgb255(240, 140, 100)},
                  {1.00, Rgb255(255, 190, 120)}},
                 t);
  sky = sky + Stars(p, {30, 0.5, 0.9, 0.7, 1110}) * SmoothStep(0.45, 0.1, t);
  // A thin crescent moon.
  constexpr Vec2 kMoon{540, 70};
  double lit = std::min(-CircleDistance(p, kMoon, 13), CircleDistance(p, kMoon + Vec2{5, -3}, 12));
  sky = Mix(sky, Rgb255(255, 246, 220), SmoothStep(-0.7, 0.7, lit));
  sky = sky + Rgb255(200, 200, 255) * (0.12 * Glow(p, kMoon, 30));
  // Wisps of cloud lit pink from below.
  double wisps = SmoothStep(0.2, 0.6, Fbm({p.x / 260, p.y / 18}, 1111, 5)) *
                 SmoothStep(0.3, 0.6, t) * SmoothStep(0.95, 0.75, t);
  return Mix(sky, Rgb255(255, 150, 140), wisps * 0.5);
}

// The bridge: two towers, a deck strung with lamps and cables hanging between them.
double BridgeDeck(double x) {
  return x < 250 ? kWaterline - 22 : 1e9;
}

Rgb Bridge(Vec2 p, Rgb behind) {
  constexpr double kTowers[] = {50, 214};
  constexpr double kTowerTop = kWaterline - 110;
  constexpr Rgb kSteel = Rgb255(20, 18, 34);
  if (p.x > 260) return behind;
  Rgb colour = behind;
  for (double x : kTowers) {
    bool leg = std::abs(std::abs(p.x - x) - 3.5) < 1.6;
    bool beam = std::abs(p.x - x) < 5 &&
                (std::abs(p.y - kTowerTop - 2) < 2 || std::abs(p.y - kTowerTop - 40) < 1.5);
    if ((leg || beam) && p.y > kTowerTop && p.y < kWaterline) colour = kSteel;
  }
  // The main cable sags between the towers; beyond them it runs down to the anchorages.
  double mid = (kTowers[0] + kTowers[1]) / 2, half = (kTowers[1] - kTowers[0]) / 2;
  constexpr double kAnchor = 46;
  double beyond = std::max(kTowers[0] - p.x, p.x - kTowers[1]);
  double sag = beyond > 0 ? kTowerTop + (BridgeDeck(0) - kTowerTop) * beyond / kAnchor
                          : kTowerTop + 80 * (1 - std::pow((p.x - mid) / half, 2));
  if (std::abs(p.y - sag) < 1.1 && beyond < kAnchor) colour = kSteel;
  if (p.x > kTowers[0] && p.x < kTowers[1] && std::fmod(p.x, 10) < 0.8 && p.y > sag &&
      p.y < BridgeDeck(p.x)) {
    colour = Mix(colour, kSteel, 0.6);
  }
  double deck = BridgeDeck(p.x);
  if (p.y > deck && p.y < deck + 5) colour = kSteel;
  // Lamps along the deck.
  double lamp = std::fmod(p.x + 1000, 14) - 7;
  double glow = std::exp(-(lamp * lamp + std::pow(p.y - deck + 1, 2)) / 3);
  return colour + Rgb255(255, 210, 140) * (1.2 * glow);
}

Rgb Above(Vec2 p) {
  Rgb colour = Sky(p);
  for (const Skyline& s : Skylines()) {
    for (const Building& b : s.buildings) {
      if (Inside(b, p)) colour = Mix(Facade(b, s, p), Sky(p), s.haze);
    }
  }
  return Bridge(p, colour);
}

Rgb River(Vec2 p) {
  double d = p.y - kWaterline;
  // Each row of ripples shifts the mirror image a little, breaking every light into a long
  // column of wavering dashes.
  double wobble = 3.5 * Noise({p.x / 50, d / 1.3}, 1120) * (0.3 + d * 0.015);
  Rgb mirrored;
  for (int i = 0; i < 6; ++i) {
    Vec2 seen{p.x + wobble + (i - 2.5) * 0.8, kWaterline - d * (0.7 + 0.12 * i) - 1};
    mirrored = mirrored + Above(seen) * (1.0 / 6);
  }
  Rgb water = mirrored * Rgb{0.62, 0.62, 0.8};
  return Mix(water, Rgb255(10, 12, 32), 0.3 * SmoothStep(0, 90, d));
}

Rgb City(Vec2 p) {
  return p.y < kWaterline ? Above(p) : River(p);
}

}  // namespace

Image RenderCityAtDusk() {
  return Shade(kPictureWidth, kPictureHeight, City);
}
