// The pixels of an .ico file: its first 32 × 32 image, each pixel a colour, transparent, or
// inverting what lies beneath.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "win16/gdi.h"

namespace win16 {

enum class IconPixel : BYTE { Color, Transparent, Invert };

// An icon: 32 × 32 pixels, top row first.
struct IconImage {
  static constexpr int kSize = 32;
  std::array<RGBQUAD, kSize * kSize> colors{};
  std::array<IconPixel, kSize * kSize> kinds{};
};

// Nullopt when the bytes are not an .ico file with a usable 32 × 32 image.
std::optional<IconImage> ReadIcoFile(std::span<const BYTE> file);

}  // namespace win16
