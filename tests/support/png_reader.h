// Reads a PNG file back as RGB pixels, to check screenshots pixel by pixel.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/png_image.h"

namespace win16 {

// Any PNG, converted to RGB; nullopt when the file is missing or not a PNG, with why in `error`.
std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace win16
