// The screen: a framebuffer of width × height pixels. At 4 and 8 bits per pixel each pixel is
// one byte holding an index into the system palette (16 or 256 entries); at 24 bits a pixel is
// three bytes blue, green, red; at 32 bits four bytes blue, green, red, unused.
#pragma once

#include <array>
#include <cstring>

#include "core/areas.h"
#include "core/pixel_buffer.h"
#include "win16/gdi.h"
#include "win16/types.h"

namespace win16 {

enum class SurfaceContents : BYTE {
  Black,      // every byte 0
  Undefined,  // for a caller that writes every pixel before anything reads one
};

struct Surface {
  Surface(int width, int height, int bitsPerPixel,
          SurfaceContents contents = SurfaceContents::Black)
      : width(width),
        height(height),
        bitsPerPixel(bitsPerPixel),
        bytesPerPixel(BytesPerPixel(bitsPerPixel)),
        pitch(width * bytesPerPixel),
        pixels(static_cast<std::size_t>(pitch) * height,
               contents == SurfaceContents::Black ? InitialBytes::Zero : InitialBytes::Any),
        lit(contents == SurfaceContents::Black
                ? AreaSet()
                : AreaSet(RECT{0, 0, static_cast<SHORT>(width), static_cast<SHORT>(height)})) {}

  static int BytesPerPixel(int bitsPerPixel) { return bitsPerPixel <= 8 ? 1 : bitsPerPixel / 8; }
  bool Indexed() const { return bitsPerPixel <= 8; }
  BYTE* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * pitch; }
  const BYTE* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * pitch; }

  // The colour a person sees at (x, y).
  RGBQUAD ColorAt(int x, int y) const {
    const BYTE* pixel = Row(y) + x * bytesPerPixel;
    if (Indexed()) return palette[*pixel];
    return RGBQUAD{pixel[0], pixel[1], pixel[2], 0};
  }

  int width;
  int height;
  int bitsPerPixel;  // 4, 8, 24 or 32
  int bytesPerPixel;
  int pitch;
  PixelBuffer pixels;
  // Where the pixels may be other than zero: every byte outside these areas is zero. GDI keeps
  // them for the screen as it draws, so that black drawn over black writes nothing and changes
  // nothing, and the hosts read only what is lit. A bitmap's are not kept.
  AreaSet lit;
  // The system palette as it now stands; used at 4 and 8 bits only.
  std::array<RGBQUAD, 256> palette{};
};

// Whether two system palettes hold the same colours: a host sends the whole screen again when
// the palette it last showed has changed.
inline bool SamePalette(const std::array<RGBQUAD, 256>& a, const std::array<RGBQUAD, 256>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace win16
