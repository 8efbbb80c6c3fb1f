// Reducing full-colour pictures to 256-colour tables and indices.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "image.h"

using ColourTable = std::array<Rgb8, 256>;

// A colour standing for `weight` pixels.
struct WeightedColour {
  double r, g, b;
  double weight;
};

// The picture's colours gathered into bins of 6 bits per channel, each bin at its mean colour.
std::vector<WeightedColour> ColourHistogram(std::span<const Rgb8> pixels);

// `count` colours that serve `colours` best alongside the `fixed` ones: a median cut for the
// first guess, refined by k-means while the fixed colours stay where they are.
std::vector<Rgb8> FitColours(std::span<const WeightedColour> colours, std::span<const Rgb8> fixed,
                             int count);

// The entry of `table` nearest to `colour` by squared RGB distance; the lowest index on a tie.
int NearestEntry(const ColourTable& table, Rgb8 colour);

// One way a picture's indices are seen: the colour each index shows, and how much its look
// counts when the indices are chosen.
struct DitherView {
  ColourTable shows;
  double weight;
};

// Indices for the picture with Floyd–Steinberg error diffusion (serpentine) at `strength`
// (0: plain nearest colours, 1: full diffusion). Each view carries its own error, and every
// pixel takes the index that serves all views best, so the dither holds up in each of them.
std::vector<uint8_t> Dither(std::span<const Rgb8> pixels, int width, int height,
                            std::span<const DitherView> views, double strength);

// The root mean square difference, over all pixels and the three channels, on the 0–255 scale.
double RmsError(std::span<const Rgb8> reference, std::span<const Rgb8> shown);
