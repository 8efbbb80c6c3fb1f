/*
 * Hands the square image to libpng's simplified write call and, when that fails, turns its message
 * into the caller's error and removes the unfinished file.
 */
#include "icon/png_rgba.h"

#include <png.h>

#include <system_error>

namespace icon {

bool WritePngRgba(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.size);
  png.height = static_cast<png_uint_32>(image.size);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, file.c_str(), 0, image.bytes.data(), 0, nullptr) == 0) {
    error = "cannot write " + file.string() + ": " + png.message;
    // A separate error code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
  }
  return true;
}

}  // namespace icon
