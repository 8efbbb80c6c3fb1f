// Reading photos: JPEG through libjpeg-turbo, PNG through libpng, WebP through libwebp. Each
// decoder gives the photo in linear light with its EXIF orientation, unturned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Asked by a decoder once the photo's header tells what making it into a picture will take
// (the decoder's own memory, the image in linear light and one more image of its size, which
// turning and scaling it need), before any of that is taken: nullopt lets the decoder go on, a
// few words refuse the photo. It may wait until that much memory is free.
using MemoryAdmission = std::function<std::optional<std::string>(std::size_t bytes)>;

// Photos are refused beyond this many pixels (as decoded).
constexpr double kLargestPhotoPixels = 50e6;
// "too large: W × H pixels" for a photo beyond that; nullopt for one within it.
std::optional<std::string> TooLarge(int width, int height);
// No side of a photo may be longer (JPEG's own limit is 65500).
constexpr int kLongestPhotoSide = 65535;
// The memory a decoder may take for itself, beyond the image it gives: a progressive JPEG keeps
// the coefficients of its whole image, 2 bytes for each of the 64 of each 8 × 8 block of each
// colour component (6 bytes a pixel at full colour resolution), whatever the scale it is
// decoded at. 512 MB is a progressive photo of 85 megapixels at full colour resolution or 170
// at the usual half (4:2:0).
constexpr std::size_t kLargestDecoderMemory = std::size_t(512) << 20;
// What the picture's making takes beyond the decoder's own memory, for a decoded photo of
// width × height.
std::size_t PictureMemory(std::size_t width, std::size_t height);
// "WHAT N MB, more than M MB" in whole megabytes ("whose coefficients take").
std::string NeedsMore(const char* what, std::size_t needs, std::size_t limit);

DecodeResult DecodePhoto(std::span<const uint8_t> file, const DecodeHint& hint,
                         const MemoryAdmission& admit);

// The decoders themselves, chosen by DecodePhoto from the file's first bytes.
DecodeResult DecodeJpeg(std::span<const uint8_t> file, const DecodeHint& hint,
                        const MemoryAdmission& admit);
DecodeResult DecodePng(std::span<const uint8_t> file, const MemoryAdmission& admit);
DecodeResult DecodeWebp(std::span<const uint8_t> file, const MemoryAdmission& admit);
