// Reading back 8-bit bitmap files (the pictures of a set, or the built-in ones) to show them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "quantise.h"
#include "shared_palette.h"

struct IndexedBmp {
  ColourTable table{};
  IndexedPicture picture;
};

// An uncompressed 8-bit bitmap file with a 40-byte header; nullopt for anything else, or when
// a part of it lies beyond the file.
std::optional<IndexedBmp> ReadIndexedBmp(std::span<const uint8_t> file);
