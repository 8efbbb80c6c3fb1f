// One photo made into a picture: decoded, turned upright, scaled in linear light, and brought
// to 8-bit sRGB ready for the shared colour table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "linear_image.h"
#include "resample.h"

struct PictureSize {
  int width = 640;
  int height = 480;
};

// The picture, or a few words saying why the photo cannot be used.
using PictureResult = std::variant<Rgb8Image, std::string>;

PictureResult MakePicture(std::span<const uint8_t> photo, PictureSize size, Framing framing);

// The photo file's bytes, or why they cannot be read; photos beyond a few hundred megabytes are
// refused unread.
std::variant<std::vector<uint8_t>, std::string> ReadPhotoFile(const std::filesystem::path& path);

Rgb8Image ToSrgb8(const LinearImage& image);
