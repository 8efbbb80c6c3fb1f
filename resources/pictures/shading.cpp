/*
 * Interpolates colour ramps and turns floating-point images into 8-bit pixels.
 */
#include "shading.h"

Rgb Ramp(std::initializer_list<ColourStop> stops, double t) {
  const ColourStop* previous = stops.begin();
  if (t <= previous->at) return previous->colour;
  for (const ColourStop& stop : stops) {
    // Here t lies above the previous stop and at or below this one, so the divisor is positive.
    if (t <= stop.at) {
      return Mix(previous->colour, stop.colour, (t - previous->at) / (stop.at - previous->at));
    }
    previous = &stop;
  }
  return previous->colour;
}

std::vector<Rgb8> ToRgb8(const Image& image) {
  std::vector<Rgb8> out;
  out.reserve(image.pixels.size());
  // Clamping first keeps overbright light at 255 instead of wrapping; 0.5 becomes 128.
  auto channel = [](double v) { return uint8_t(std::lround(Clamp01(v) * 255)); };
  for (const Rgb& c : image.pixels) out.push_back({channel(c.r), channel(c.g), channel(c.b)});
  return out;
}
