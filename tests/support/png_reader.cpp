/*
 * Decodes a PNG with libpng's simplified interface in two steps: the header gives the size, then
 * the pixels go into a buffer of that size.
 */
#include "support/png_reader.h"

#include <png.h>

namespace win16 {

std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string& error) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&description, file.c_str())) {
    error = file.string() + ": " + description.message;
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which counts the bytes per pixel from it: 640 × 480 needs
  // 921600.
  description.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(description.width), static_cast<int>(description.height), {}};
  image.bytes.resize(PNG_IMAGE_SIZE(description));
  if (!png_image_finish_read(&description, nullptr, image.bytes.data(), 0, nullptr)) {
    error = file.string() + ": " + description.message;
    png_image_free(&description);
    return std::nullopt;
  }
  return image;
}

}  // namespace win16
