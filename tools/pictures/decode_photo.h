// Reading photos: JPEG through libjpeg-turbo, PNG through libpng, WebP through libwebp. Each
// decoder gives the photo in linear light with its EXIF orientation, unturned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "linear_image.h"

struct DecodedPhoto {
  LinearImage image;
  int orientation = 1;  // EXIF orientation, 1 to 8; 1 is upright
};

// The size the picture will have, in the photo's own (unturned) frame. A decoder that can make
// the photo smaller while decoding (JPEG) stops at no less than this.
struct DecodeHint {
  int width = 0;
  int height = 0;
  bool fill = false;  // the photo will be cropped to cover the size, not fitted inside it
};

// The photo, or a few words saying why it cannot be read.
using DecodeResult = std::variant<DecodedPhoto, std::string>;

// Photos are refused beyond this many pixels (as decoded), which keeps the memory a photo
// needs within a few hundred megabytes.
constexpr double kLargestPhotoPixels = 50e6;
// "too large: W × H pixels" for a photo beyond that; nullopt for one within it.
std::optional<std::string> TooLarge(int width, int height);

DecodeResult DecodePhoto(std::span<const uint8_t> file, const DecodeHint& hint);

// The decoders themselves, chosen by DecodePhoto from the file's first bytes.
DecodeResult DecodeJpeg(std::span<const uint8_t> file, const DecodeHint& hint);
DecodeResult DecodePng(std::span<const uint8_t> file);
DecodeResult DecodeWebp(std::span<const uint8_t> file);
