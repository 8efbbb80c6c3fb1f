// A present of an 8-bit screen into a 32-bit display image through the core's kernel: the
// changed area of one picture and a whole screen, each beside a memcpy of the pixels written.
#include <string>

#include "bench_cases.h"
#include "core/screen_convert.h"

namespace win16 {
namespace {

struct PresentArea {
  int width;
  int height;
  int bitsPerPixel;
};

constexpr PresentArea kAreas[] = {
    {kPictureWidth, kPictureHeight, 8}, {1920, 1080, 8}, {3840, 2160, 8}, {1920, 1080, 4}};

void Present(benchmark::State& state, int areaIndex) {
  const PresentArea& area = kAreas[areaIndex];
  Surface screen(area.width, area.height, area.bitsPerPixel);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      screen.Row(y)[x] = static_cast<BYTE>((x / 3 + y) % (area.bitsPerPixel == 4 ? 16 : 256));
    }
  }
  for (int i = 0; i < 256; ++i) {
    screen.palette[i] =
        RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
  }
  std::vector<BYTE> image(std::size_t{4} * area.width * area.height);
  const RECT whole{0, 0, static_cast<SHORT>(area.width), static_cast<SHORT>(area.height)};
  for (auto _ : state) {
    ConvertIndexedArea(screen, whole, PaletteTable(screen, PixelPacking{}), image.data(),
                       4 * area.width);
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterPresentBenchmarks() {
  for (int i = 0; i < static_cast<int>(std::size(kAreas)); ++i) {
    const PresentArea& area = kAreas[i];
    RegisterCase("present/" + std::to_string(area.width) + "x" + std::to_string(area.height) + "x" +
                     std::to_string(area.bitsPerPixel),
                 Present, i, std::size_t{4} * area.width * area.height, 1);
  }
}

}  // namespace win16
