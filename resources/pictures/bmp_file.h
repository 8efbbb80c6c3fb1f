// The stored form of a picture: a 640 × 480, 8-bit bitmap file with its own colour table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "quantise.h"

// A whole bitmap file: file header, 40-byte info header, 256 RGBQUAD entries, then the rows
// bottom first. `indices` holds the rows top first, as the pictures are drawn.
std::vector<uint8_t> EncodeBmp(const ColourTable& table, std::span<const uint8_t> indices,
                               int width, int height);
