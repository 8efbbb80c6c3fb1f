// One photo made into a picture: decoded, turned upright, scaled in linear light, and brought
// to 8-bit sRGB ready for the shared colour table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "linear_image.h"
#include "memory_budget.h"
#include "resample.h"

struct PictureSize {
  int width = 640;
  int height = 480;
};

// The picture, or a few words saying why the photo cannot be used.
using PictureResult = std::variant<Rgb8Image, std::string>;

// What the photos being made may take at once, all workers together: enough for the largest a
// photo may be (50 megapixels as decoded; a PNG of that size needs 1.6 GB) made alone.
constexpr std::size_t kPhotoMemoryBudget = std::size_t(2) << 30;

// The photo's memory is held from `budget` from its header on, until the picture is made; a
// photo that needs more than the whole budget is refused.
PictureResult MakePicture(std::span<const uint8_t> photo, PictureSize size, Framing framing,
                          MemoryBudget& budget);

// The photo file's bytes, or why they cannot be read; photos beyond a few hundred megabytes are
// refused unread.
std::variant<std::vector<uint8_t>, std::string> ReadPhotoFile(const std::filesystem::path& path);

Rgb8Image ToSrgb8(const LinearImage& image);
