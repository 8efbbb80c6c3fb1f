// One tick of the slideshow: the screen cleared to black, the show palette selected and
// realised, and a 640 × 480 device bitmap drawn centred.
#include <string>

#include "bench_cases.h"
#include "bench_platform.h"

namespace win16 {
namespace {

struct TickScreen {
  int width;
  int height;
  int bitsPerPixel;
};

constexpr TickScreen kScreens[] = {
    {1024, 768, 8}, {1920, 1080, 8}, {1024, 768, 32}, {1920, 1080, 32}};

void Tick(benchmark::State& state, int screenIndex) {
  const TickScreen& screen = kScreens[screenIndex];
  BenchPlatform platform(screen.width, screen.height, screen.bitsPerPixel);
  PictureDibs pictures;
  HPALETTE palette = PicturePalette(pictures, 0);
  HDC setup = GetDC(0);
  SelectPalette(setup, palette, FALSE);
  // Realised before the bitmap is created, so that on an 8-bit screen the picture's colours are
  // matched against this palette.
  RealizePalette(setup);
  const BITMAPINFO* info = pictures.Info(0);
  HBITMAP bitmap =
      CreateDIBitmap(setup, &info->bmiHeader, CBM_INIT, pictures.Bits(0), info, DIB_RGB_COLORS);
  ReleaseDC(0, setup);
  RECT client{0, 0, static_cast<SHORT>(screen.width), static_cast<SHORT>(screen.height)};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // On a 1024 x 768 screen this gives x = 512 - 320 = 192 and y = 384 - 240 = 144.
  int x = screen.width / 2 - kPictureWidth / 2;
  int y = screen.height / 2 - kPictureHeight / 2;

  for (auto _ : state) {
    HDC dc = GetDC(0);
    FillRect(dc, &client, black);
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    BitBlt(dc, x, y, kPictureWidth, kPictureHeight, memory, 0, 0, SRCCOPY);
    // Deleting the context also lets go of the bitmap still selected into it, so the next
    // iteration can select it again and it can be deleted after the loop.
    DeleteDC(memory);
    ReleaseDC(0, dc);
  }
  DeleteObject(bitmap);
  DeleteObject(palette);
}

}  // namespace

void RegisterTickBenchmarks() {
  for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i) {
    const TickScreen& screen = kScreens[i];
    std::size_t pixelBytes = screen.bitsPerPixel / 8;
    // The cleared screen and the picture both count, though they overlap: at 1024 x 768 that is
    // 786432 + 307200 = 1093632 pixels, or 4374528 bytes at 32 bits.
    std::size_t written =
        (std::size_t{1} * screen.width * screen.height + kPicturePixels) * pixelBytes;
    RegisterCase("tick/" + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                     "x" + std::to_string(screen.bitsPerPixel),
                 Tick, i, written, 1);
  }
}

}  // namespace win16
