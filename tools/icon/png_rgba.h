// Writing an RGBA image as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "icon/icon_scale.h"

namespace icon {

// On failure leaves no file behind and says why in `error`.
bool WritePngRgba(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

}  // namespace icon
