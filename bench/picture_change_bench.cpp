// A picture change as the slideshow makes it on an 8-bit screen shown on a 32-bit display: the
// module's own picture set, the screen cleared to black, the show palette realised, the next
// picture drawn centred, then what the X present converts of it: the lit parts of the screen
// into 32-bit pixels, a strip at a time as the X host sends them. Beside a memcpy of the bytes
// that change at the display's depth: the old picture's area and the new one's.
#include <string>
#include <vector>

#include "bench_cases.h"
#include "core/context.h"
#include "core/screen_convert.h"
#include "frame/saver_main.h"
#include "show/picture_set.h"

namespace win16 {
namespace {

struct ChangeScreen {
  int width;
  int height;
};

constexpr ChangeScreen kScreens[] = {{1024, 768}, {7680, 4320}};
constexpr int kStripPixels = 32 * 1024;

void ConvertLit(const Surface& screen, std::vector<std::uint32_t>& strip) {
  const DwordTable table = PaletteTable(screen, PixelPacking{});
  for (const RECT& lit : screen.lit.Areas()) {
    const int width = lit.right - lit.left;
    const int rows = std::max(1, kStripPixels / width);
    for (int top = lit.top; top < lit.bottom; top += rows) {
      const RECT part{lit.left, static_cast<SHORT>(top), lit.right,
                      static_cast<SHORT>(std::min<int>(top + rows, lit.bottom))};
      ConvertIndexedArea(screen, part, table, reinterpret_cast<BYTE*>(strip.data()), width * 4);
      benchmark::ClobberMemory();
    }
  }
}

void PictureChange(benchmark::State& state, int screenIndex) {
  const ChangeScreen& size = kScreens[screenIndex];
  BenchPlatform platform(size.width, size.height, 8);
  InstanceHandle = platform.instance();
  if (LoadPictureSet() == 0) state.SkipWithError("the picture set did not load");
  RECT client{0, 0, static_cast<SHORT>(size.width), static_cast<SHORT>(size.height)};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  std::vector<std::uint32_t> strip(kStripPixels);
  const Surface& screen = Ctx().host->Screen();
  int next = 0;
  for (auto _ : state) {
    const PictureSlot& slot = PictureSlots[next];
    next = (next + 1) % kPictureCount;
    HDC dc = GetDC(0);
    FillRect(dc, &client, black);
    SelectPalette(dc, ShowPalette, FALSE);
    RealizePalette(dc);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, slot.bitmap);
    BitBlt(dc, size.width / 2 - slot.width / 2, size.height / 2 - slot.height / 2, slot.width,
           slot.height, memory, 0, 0, SRCCOPY);
    DeleteDC(memory);
    ReleaseDC(0, dc);
    ConvertLit(screen, strip);
  }
  ReleasePictureSet();
}

}  // namespace

void RegisterPictureChangeBenchmarks() {
  for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i) {
    RegisterCase("picture_change/" + std::to_string(kScreens[i].width) + "x" +
                     std::to_string(kScreens[i].height),
                 PictureChange, i, kPicturePixels * 4, 2);
  }
}

}  // namespace win16
