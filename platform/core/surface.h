// The screen: a framebuffer of width × height pixels. At 4 and 8 bits per pixel each pixel is
// one byte holding an index into the system palette (16 or 256 entries); at 24 bits a pixel is
// three bytes blue, green, red; at 32 bits four bytes blue, green, red, unused.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

#include "core/areas.h"
#include "core/pixel_buffer.h"
#include "core/verify.h"
#include "win16/gdi.h"
#include "win16/types.h"

namespace win16 {

enum class SurfaceContents : BYTE {
  Black,      // every byte 0
  Undefined,  // for a caller that writes every pixel before anything reads one
};

enum class SurfaceLayout : BYTE {
  Rows,  // one row after another
  // For a screen: columns in bands of 512 bytes or a little less, each band's rows one after
  // another, so that an area of a given size lies on as few pages wherever it is on however
  // wide a screen. A picture of 640 × 480 at 8 bits lies on 120 to 180 pages, where rows one
  // after another would take a page or two for each of its rows on a screen 4096 pixels wide or
  // more. Narrower bands would spare a few pages more but cost each drawing more pieces.
  ColumnBands,
};

struct Surface {
  Surface(int width, int height, int bitsPerPixel,
          SurfaceContents contents = SurfaceContents::Black,
          SurfaceLayout layout = SurfaceLayout::Rows)
      : width(width),
        height(height),
        bitsPerPixel(bitsPerPixel),
        bytesPerPixel(BytesPerPixel(bitsPerPixel)),
        bandShift(BandShift(bytesPerPixel, layout)),
        bandMask((1 << bandShift) - 1),
        pitch(std::min(width, 1 << bandShift) * bytesPerPixel),
        bandBytes(static_cast<std::size_t>(pitch) * height),
        pixels(bandBytes * static_cast<std::size_t>(((width - 1) >> bandShift) + 1),
               contents == SurfaceContents::Black ? InitialBytes::Zero : InitialBytes::Any),
        lit(contents == SurfaceContents::Black
                ? AreaSet()
                : AreaSet(RECT{0, 0, static_cast<SHORT>(width), static_cast<SHORT>(height)})) {}

  static int BytesPerPixel(int bitsPerPixel) { return bitsPerPixel <= 8 ? 1 : bitsPerPixel / 8; }
  bool Indexed() const { return bitsPerPixel <= 8; }
  bool OneBand() const { return width <= 1 << bandShift; }

  // The pixel at (x, y); the `RunAt(x)` pixels from it on lie one after another.
  BYTE* At(int x, int y) {
    return pixels.data() + static_cast<std::size_t>(x >> bandShift) * bandBytes +
           static_cast<std::size_t>(y) * pitch + (x & bandMask) * bytesPerPixel;
  }
  const BYTE* At(int x, int y) const { return const_cast<Surface*>(this)->At(x, y); }
  int RunAt(int x) const { return std::min(width, (x | bandMask) + 1) - x; }
  // The first column of the band that holds column x.
  int BandStart(int x) const { return x & ~bandMask; }
  // Calls `piece(left, right)` for each part of the columns [left, right) that lies in one band,
  // left to right: within a part, each row's pixels lie one after another and rows `pitch`
  // bytes apart.
  template <class Piece>
  void ForEachBand(int left, int right, Piece piece) const {
    while (left < right) {
      const int end = std::min(right, left + RunAt(left));
      piece(left, end);
      left = end;
    }
  }
  // The rows of a surface kept in one band.
  BYTE* Row(int y) {
    WIN16_VERIFY(OneBand());
    return At(0, y);
  }
  const BYTE* Row(int y) const { return const_cast<Surface*>(this)->Row(y); }

  // The colour a person sees at (x, y).
  RGBQUAD ColorAt(int x, int y) const {
    const BYTE* pixel = At(x, y);
    if (Indexed()) return palette[*pixel];
    return RGBQUAD{pixel[0], pixel[1], pixel[2], 0};
  }

  int width;
  int height;
  int bitsPerPixel;  // 4, 8, 24 or 32
  int bytesPerPixel;
  int bandShift;  // a band is 1 << bandShift pixels wide
  int bandMask;
  int pitch;              // the bytes from a row of a band to the next
  std::size_t bandBytes;  // the bytes of a band
  PixelBuffer pixels;
  // Where the pixels may be other than zero: every byte outside these areas is zero. GDI keeps
  // them for the screen as it draws, so that black drawn over black writes nothing and changes
  // nothing, and the hosts read only what is lit. A bitmap's are not kept.
  AreaSet lit;
  // The system palette as it now stands; used at 4 and 8 bits only.
  std::array<RGBQUAD, 256> palette{};

 private:
  // A band is a power of two pixels wide, so that finding one is a shift.
  static int BandShift(int bytesPerPixel, SurfaceLayout layout) {
    constexpr int kOneBand = 30;  // wider than any surface
    if (layout == SurfaceLayout::Rows) return kOneBand;
    return bytesPerPixel == 1 ? 9 : 7;
  }
};

// Whether two system palettes hold the same colours: a host sends the whole screen again when
// the palette it last showed has changed.
inline bool SamePalette(const std::array<RGBQUAD, 256>& a, const std::array<RGBQUAD, 256>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace win16
