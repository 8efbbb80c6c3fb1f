// One 256-colour table for the whole set, with the 20 static colours of an 8-bit screen at
// their own places, and every picture's pixels chosen from it with dithering, on every usable
// processor.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "linear_image.h"
#include "quantise.h"

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // rows top first
};

struct QuantisedSet {
  ColourTable table;
  std::vector<IndexedPicture> pictures;
};

// The static colours sit at 0–9 and 246–255; the 236 entries between are fitted to the colours
// of all the pictures together, so that the table realised on an 8-bit screen maps every entry
// exactly. nullopt, with `problem` set, when there is no picture.
std::optional<QuantisedSet> QuantiseTogether(std::span<const Rgb8Image> pictures,
                                             std::string& problem);
