#include "host/png_image.h"

#include <png.h>

namespace win16 {

RgbImage ToRgbImage(const Surface& screen) {
  RgbImage image{screen.width, screen.height, {}};
  image.bytes.reserve(static_cast<std::size_t>(screen.width) * screen.height * 3);
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const RGBQUAD color = screen.ColorAt(x, y);
      image.bytes.insert(image.bytes.end(), {color.rgbRed, color.rgbGreen, color.rgbBlue});
    }
  }
  return image;
}

// libpng's simplified interface handles its own errors (no longjmp across our frames) and
// removes a file it could not finish.
EdgeResult<void> WritePng(const std::filesystem::path& file, const RgbImage& image) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  description.width = static_cast<png_uint_32>(image.width);
  description.height = static_cast<png_uint_32>(image.height);
  description.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&description, file.c_str(), 0, image.bytes.data(), image.width * 3,
                              nullptr)) {
    return {};
  }
  EdgeError error{file.string(), "", description.message};
  png_image_free(&description);
  return error;
}

}  // namespace win16
