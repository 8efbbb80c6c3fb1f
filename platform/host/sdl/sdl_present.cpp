/*
 * Copies a rectangle of the platform's screen into an SDL surface, converting its pixels to the
 * surface's format, and returns the rectangle written in the surface's own coordinates. The area
 * is first clipped to what the surface shows. An indexed screen going to 32-bit pixels with 8-bit
 * channels then takes the core's kernel; other pairings go through a per-pixel loop built for the
 * target's pixel size. An empty rectangle means that nothing was copied.
 */
#include "host/sdl/sdl_present.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/screen_convert.h"

namespace win16 {
namespace {

// Packs a colour into the target's pixel value by its channel masks.
struct Packer {
  explicit Packer(const SDL_PixelFormat& format) : format(format) {}
  // Each channel loses its low bits, then moves into place: in a 5-6-5 format red 255 becomes 255
  // >> 3 = 31, shifted by 11 to 0xF800. Or-ing in Amask makes the pixel opaque where the format
  // has alpha.
  Uint32 operator()(BYTE red, BYTE green, BYTE blue) const {
    return (Uint32(red >> format.Rloss) << format.Rshift) |
           (Uint32(green >> format.Gloss) << format.Gshift) |
           (Uint32(blue >> format.Bloss) << format.Bshift) | format.Amask;
  }
  const SDL_PixelFormat& format;
};

template <int kBytes>
void Store(Uint8* pixel, Uint32 value) {
  if constexpr (kBytes == 4) {
    std::memcpy(pixel, &value, 4);
  } else if constexpr (kBytes == 2) {
    const Uint16 narrow = static_cast<Uint16>(value);
    std::memcpy(pixel, &narrow, 2);
  } else {
    // Three-byte pixels have no integer type to copy from, so the bytes go out one by one, lowest
    // first.
    pixel[0] = static_cast<Uint8>(value);
    pixel[1] = static_cast<Uint8>(value >> 8);
    pixel[2] = static_cast<Uint8>(value >> 16);
  }
}

struct CopyJob {
  const Surface& screen;
  int left, top, width, height;  // screen coordinates
  Uint8* target;                 // the target pixel that shows (left, top)
  int targetPitch;
  Packer pack;
};

template <int kBytes>
void CopyRows(const CopyJob& job) {
  // Packing the palette once leaves a single table read per pixel; a one-byte index cannot run
  // past 256 entries.
  std::array<Uint32, 256> lookup{};
  if (job.screen.Indexed()) {
    for (std::size_t i = 0; i < lookup.size(); ++i) {
      const RGBQUAD& colour = job.screen.palette[i];
      lookup[i] = job.pack(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
    }
  }
  const int sourceBytes = job.screen.bytesPerPixel;
  for (int row = 0; row < job.height; ++row) {
    Uint8* target = job.target + row * job.targetPitch;
    // The source pointer is fetched anew for each band, while target runs on from one band to the
    // next, so the bands must come left to right without gaps.
    job.screen.ForEachBand(job.left, job.left + job.width, [&](int left, int right) {
      const BYTE* source = job.screen.At(left, job.top + row);
      for (int column = left; column < right; ++column, target += kBytes, source += sourceBytes) {
        const Uint32 value =
            job.screen.Indexed() ? lookup[*source] : job.pack(source[2], source[1], source[0]);
        Store<kBytes>(target, value);
      }
    });
  }
}

// An indexed screen into 8-bit channels of a 32-bit surface: the core's vector kernels.
bool ConvertsThroughKernel(const Surface& screen, const SDL_PixelFormat& format) {
  return screen.Indexed() && format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 &&
         format.Bloss == 0;
}

}  // namespace

SDL_Rect CopyScreenArea(const Surface& screen, const RECT& area, POINT origin,
                        SDL_Surface& target) {
  // The part of the screen this surface can show, with origin at its top left pixel. With origin
  // (100, 50), an area starting at (120, 60) is written from (20, 10).
  const RECT targetArea{origin.x, origin.y, static_cast<SHORT>(origin.x + target.w),
                        static_cast<SHORT>(origin.y + target.h)};
  const RECT copied = Intersection(area, targetArea);
  const int targetBytes = target.format->BytesPerPixel;
  if (IsEmpty(copied) || targetBytes < 2) return SDL_Rect{0, 0, 0, 0};
  const SDL_Rect written{copied.left - origin.x, copied.top - origin.y, copied.right - copied.left,
                         copied.bottom - copied.top};
  // The lock comes before target.pixels is read, as SDL guarantees that pointer only while a
  // surface that needs locking is locked. Each return below must unlock first.
  if (SDL_LockSurface(&target) != 0) return SDL_Rect{0, 0, 0, 0};
  const CopyJob job{
      screen,
      copied.left,
      copied.top,
      written.w,
      written.h,
      static_cast<Uint8*>(target.pixels) + written.y * target.pitch + written.x * targetBytes,
      target.pitch,
      Packer(*target.format)};
  if (ConvertsThroughKernel(screen, *target.format)) {
    const SDL_PixelFormat& format = *target.format;
    const PixelPacking packing{format.Rshift, format.Gshift, format.Bshift, format.Amask};
    ConvertIndexedArea(screen, copied, PaletteTable(screen, packing), job.target, target.pitch);
    SDL_UnlockSurface(&target);
    return written;
  }
  switch (targetBytes) {
    case 2:
      CopyRows<2>(job);
      break;
    case 3:
      CopyRows<3>(job);
      break;
    default:
      CopyRows<4>(job);
      break;
  }
  SDL_UnlockSurface(&target);
  return written;
}

}  // namespace win16
