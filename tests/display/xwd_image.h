// Reads the window dumps that xwd writes, as the colours they show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/png_image.h"

namespace win16 {

// A dump of a TrueColor or DirectColor screen; nullopt with why in `error` for anything else.
std::optional<RgbImage> DecodeXwd(std::string_view dump, std::string& error);

}  // namespace win16
