// The sun setting over the open sea: banks of glowing cloud, a headland and a distant sail in
// silhouette, and waves that mirror the sky and break the sun's reflection into a glitter path.
#include <cmath>

#include "noise.h"
#include "render.h"
#include "scenes.h"
#include "shading.h"

namespace {

constexpr double kHorizon = 250;
constexpr double kFocal = 450;    // pixels per unit of view angle
constexpr double kEyeHeight = 3;  // above the water, in the waves' units
constexpr Vec2 kSun{330, 236};
constexpr double kSunRadius = 24;

struct Vec3 {
  double x, y, z;
};
Vec3 operator*(Vec3 v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}
Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Normalise(Vec3 v) {
  return v * (1 / std::sqrt(Dot(v, v)));
}

// The direction in which a point of the picture is seen, y up.
Vec3 ViewRay(Vec2 p) {
  return Normalise({(p.x - 320) / kFocal, (kHorizon - p.y) / kFocal, 1});
}

double HeadlandTop(double x) {
  double rise = SmoothStep(470, 560, x);
  return kHorizon + 1 - rise * (34 + 18 * Fbm({x / 50, 1}, 501, 4)) - 6 * SmoothStep(600, 640, x);
}

// A small sailing boat far out on the horizon.
double SailDistance(Vec2 p) {
  double hull = PolygonDistance(
      p, {{132, kHorizon - 3}, {158, kHorizon - 3}, {154, kHorizon}, {136, kHorizon}});
  double main_sail =
      PolygonDistance(p, {{145, kHorizon - 30}, {145, kHorizon - 4}, {133, kHorizon - 4}});
  double jib = PolygonDistance(p, {{147, kHorizon - 26}, {157, kHorizon - 4}, {147, kHorizon - 4}});
  return std::min({hull, main_sail, jib});
}

Rgb Clouds(Vec2 p, Rgb sky) {
  double t = p.y / kHorizon;
  double sun = std::exp(-Length(p - kSun) / 220);
  // Low banks of stratus, dark with glowing undersides; thin streaks higher up.
  double bank = Fbm({p.x / 260, p.y / 22}, 510, 6) + 0.3 * SmoothStep(0.45, 0.85, t) - 0.1;
  double coverage =
      SmoothStep(0.05, 0.35, bank) * SmoothStep(1.0, 0.8, t) * SmoothStep(0.25, 0.5, t);
  double underside = SmoothStep(0.4, 0.05, bank) * coverage;
  Rgb body = Mix(Rgb255(92, 40, 86), Rgb255(150, 60, 80), sun);
  Rgb glow = Mix(Rgb255(250, 110, 70), Rgb255(255, 206, 120), sun);
  Rgb colour = Mix(sky, Mix(body, glow, underside), coverage);
  double streak =
      SmoothStep(0.1, 0.5, Fbm({p.x / 400, p.y / 12}, 511, 5)) * SmoothStep(0.45, 0.1, t);
  return Mix(colour, Mix(Rgb255(255, 150, 120), Rgb255(255, 210, 170), sun), streak * 0.55);
}

enum class SunDisc { kShown, kLeftToGlitter };

// Everything above the horizon: what the waves mirror. Their mirror image of the sun's disc
// is left out: the glitter path stands for it.
Rgb Above(Vec2 p, SunDisc disc) {
  double t = p.y / kHorizon;
  Rgb sky = Ramp({{0.00, Rgb255(34, 26, 82)},
                  {0.35, Rgb255(116, 54, 112)},
                  {0.65, Rgb255(226, 96, 84)},
                  {0.88, Rgb255(254, 160, 78)},
                  {1.00, Rgb255(255, 200, 110)}},
                 t);
  double d = Length(p - kSun);
  sky = sky + Rgb255(255, 180, 90) * (0.5 * std::exp(-d / 80)) +
        Rgb255(255, 236, 180) * (0.6 * std::exp(-d / 30));
  sky = Clouds(p, sky);
  if (disc == SunDisc::kShown && d < kSunRadius + 1) {
    sky = Mix(sky, Rgb255(255, 240, 190), SmoothStep(kSunRadius + 1, kSunRadius - 1, d));
  }
  Rgb silhouette = Rgb255(40, 16, 40);
  double boat = SailDistance(p);
  if (boat < 0.5) sky = Mix(sky, silhouette, Clamp01(0.5 - boat));
  double headland = HeadlandTop(p.x);
  if (p.y > headland - 1) {
    Rgb rock =
        Mix(Rgb255(44, 18, 38), Rgb255(24, 10, 26), SmoothStep(headland, headland + 30, p.y));
    sky = Mix(sky, rock, SmoothStep(headland - 0.5, headland + 0.5, p.y));
  }
  return sky;
}

struct Wave {
  double kx, kz;  // wave vector, radians per unit
  double amplitude;
  double phase;
};

// Swell rolling in from beyond the horizon with wind chop on top: long waves first.
const std::vector<Wave>& Waves() {
  static const std::vector<Wave> waves = [] {
    std::vector<Wave> list;
    Random random(520);
    double wavelength = 7;
    for (int i = 0; i < 14; ++i) {
      double angle = 1.5708 + random.Uniform(-0.4, 0.4);
      double k = 2 * 3.14159265 / wavelength;
      double steepness = 0.02 * std::pow(wavelength / 7, 0.35);
      list.push_back({k * std::cos(angle), k * std::sin(angle), steepness * wavelength,
                      random.Uniform(0, 6.2832)});
      wavelength *= 0.74;
    }
    return list;
  }();
  return waves;
}

struct SeaSurface {
  double height;
  double slope_x, slope_z;
  double hidden_slope;  // the variance of the slopes too fine for a pixel to show
};

// The waves at a point of the sea, each faded as it becomes finer than the pixels can hold.
SeaSurface Sea(double x, double z, double across_pixel, double along_pixel) {
  SeaSurface s{0, 0, 0, 0};
  for (const Wave& w : Waves()) {
    double cycles = (std::abs(w.kx) * across_pixel + std::abs(w.kz) * along_pixel) / 6.2832;
    double shown = SmoothStep(0.35, 0.15, cycles);
    double a = w.amplitude;
    double angle = w.kx * x + w.kz * z + w.phase;
    // Sharper crests and flatter troughs, as real waves have.
    double shape = std::sin(angle) + 0.25 * std::sin(2 * angle - 1.5708);
    double dshape = std::cos(angle) + 0.5 * std::cos(2 * angle - 1.5708);
    s.height += shown * a * shape;
    s.slope_x += shown * a * w.kx * dshape;
    s.slope_z += shown * a * w.kz * dshape;
    s.hidden_slope += (1 - shown * shown) * 0.5 * a * a * (w.kx * w.kx + w.kz * w.kz);
  }
  return s;
}

Rgb Water(Vec2 p) {
  double d = p.y - kHorizon;
  double z = kFocal * kEyeHeight / d;
  double x = (p.x - 320) * kEyeHeight / d;
  SeaSurface s = Sea(x, z, kEyeHeight / d, kFocal * kEyeHeight / (d * d));
  Vec3 view = ViewRay(p);
  Vec3 normal = Normalise({-s.slope_x, 1, -s.slope_z});
  double cosine = std::max(0.0, -Dot(view, normal));
  Vec3 reflected = view - normal * (2 * Dot(view, normal));
  double fresnel = 0.02 + 0.98 * std::pow(1 - cosine, 5);
  Rgb deep = Rgb255(14, 20, 48);
  // Ripples too fine to draw still blur the mirror image, mostly up and down.
  double blur = 2 * std::sqrt(s.hidden_slope);
  Rgb mirrored;
  for (double offset : {-1.5, -0.5, 0.5, 1.5}) {
    // A ray turned below the horizon meets the back of the next wave, which mirrors the
    // horizon's sky in turn.
    Vec3 ray = Normalise({reflected.x, std::max(reflected.y + offset * blur * 0.5, 0.002),
                          std::max(reflected.z, 0.1)});
    Vec2 seen{320 + kFocal * ray.x / ray.z, kHorizon - kFocal * ray.y / ray.z};
    mirrored = mirrored + Above({seen.x, std::max(seen.y, 0.0)}, SunDisc::kLeftToGlitter) * 0.25;
  }
  Rgb colour = Mix(deep, mirrored, Clamp01(fresnel * 1.4 + 0.35));
  // The glitter path: the sun's reflection spread by the waves finer than a pixel.
  Vec3 sun = ViewRay(kSun);
  Vec3 miss = reflected - sun;
  constexpr double kSunRadiance = 30;
  constexpr double kSunSize = kSunRadius * kSunRadius / (kFocal * kFocal);
  double spread = kSunSize + 3 * s.hidden_slope;
  double glitter = kSunRadiance * fresnel * kSunSize / spread * std::exp(-Dot(miss, miss) / spread);
  colour = colour + Rgb255(255, 214, 140) * std::min(1.5, glitter);
  // Light shining through the thin crests of the nearer waves.
  double crest = SmoothStep(0.04, 0.12, s.height) * SmoothStep(20, 120, d);
  colour = colour + Rgb255(60, 30, 20) * crest;
  return colour;
}

Rgb Seascape(Vec2 p) {
  if (p.y < kHorizon || p.y < HeadlandTop(p.x)) return Above(p, SunDisc::kShown);
  return Water(p);
}

void PaintGulls(Image& image) {
  constexpr Vec2 kGulls[] = {{214, 118}, {240, 134}, {196, 140}, {470, 88}};
  constexpr double kSizes[] = {9, 7, 6, 5};
  for (size_t i = 0; i < std::size(kGulls); ++i) {
    Vec2 c = kGulls[i];
    double s = kSizes[i];
    auto wing = [=](Vec2 p, double side) {
      return StrokeDistance(p, c, c + Vec2{side * s, -s * 0.45}, 1.6, 0.6);
    };
    Paint(
        image, {c.x - s - 2, c.y - s, c.x + s + 2, c.y + 2},
        [=](Vec2 p) { return std::min(wing(p, -1), wing(p, 1)); }, Rgb255(40, 18, 40));
  }
}

}  // namespace

Image RenderOceanSunset() {
  Image image = Shade(kPictureWidth, kPictureHeight, Seascape);
  PaintGulls(image);
  return image;
}
