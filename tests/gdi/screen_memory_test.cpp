// Black costs the screen nothing: a large screen starts with no page of its own, black drawn over
// black presents nothing, and black over what was drawn presents only that, while the screen
// ends as plain fills would leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/areas.h"
#include "gdi/pixels.h"
#include "gdi_fixture.h"
#include "support/resident_pages.h"

namespace win16 {
namespace {

TEST(ScreenMemory, ALargeScreenStartsWithNoPagesOfItsOwn) {
  Surface screen(3840, 2160, 8);
  EXPECT_EQ(ResidentPages(screen), 0);
  EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(),
                          [](BYTE pixel) { return pixel == 0; }));
}

// A screen keeps its columns in bands, so a picture in its middle lies on little more pages
// than its bytes fill however wide the screen: rows one after another would take a page or two
// for each of its rows on a wide one.
TEST(ScreenMemory, APicturesAreaTakesFewPagesOnAnyScreenWidth) {
  for (int bitsPerPixel : {8, 32}) {
    for (auto [width, height] : {std::pair{1024, 768}, {1920, 1080}, {3840, 2160}, {7680, 4320}}) {
      Surface screen(width, height, bitsPerPixel, SurfaceContents::Black,
                     SurfaceLayout::ColumnBands);
      const int left = (width - 640) / 2, top = (height - 480) / 2;
      FillBox(screen, Box{left, top, left + 640, top + 480}, 0x01010101, PixelOp::Copy);
      const int filled = 640 * 480 * screen.bytesPerPixel / 4096;
      EXPECT_LE(ResidentPages(screen), filled * 5 / 2)
          << width << "x" << height << " at " << bitsPerPixel << " bits";
      EXPECT_EQ(screen.ColorAt(left + 639, top + 479).rgbBlue, bitsPerPixel == 8 ? 0 : 1);
    }
  }
}

class BlackFills : public GdiFixture {
 protected:
  HBRUSH Stock(int brush) { return static_cast<HBRUSH>(GetStockObject(brush)); }
};

TEST_F(BlackFills, BlackTouchesAndPresentsOnlyWhatWasDrawn) {
  for (int bitsPerPixel : {8, 32}) {
    StopPlatform();
    Start(1920, 1080, bitsPerPixel);
    HDC dc = OpenScreen();
    RECT whole{0, 0, 1920, 1080};
    FillRect(dc, &whole, Stock(BLACK_BRUSH));  // over the desktop the context's opening painted
    Host().presented.clear();
    FillRect(dc, &whole, Stock(BLACK_BRUSH));
    EXPECT_TRUE(Host().presented.empty()) << "black over black changes nothing";

    RECT picture{640, 300, 1280, 780};
    FillRect(dc, &picture, Stock(WHITE_BRUSH));
    Host().presented.clear();
    FillRect(dc, &whole, Stock(BLACK_BRUSH));
    ASSERT_EQ(Host().presented.size(), 1u);
    EXPECT_TRUE(std::memcmp(&Host().presented[0], &picture, sizeof picture) == 0)
        << "the black fill presents the picture's area, not the screen";
    EXPECT_EQ(CountScreen(RGB(0, 0, 0)), 1920 * 1080) << bitsPerPixel << " bits";
    ReleaseDC(0, dc);
  }
}

// Fills of every kind over a small screen, many more lit areas than the screen keeps apart, each
// checked against the same fills done plainly on a surface of its own: the bytes agree after
// every step, and every pixel that changed lies in what that step presented.
TEST_F(BlackFills, AnySequenceLeavesTheScreenAsPlainFillsWould) {
  for (int bitsPerPixel : {8, 32}) {
    StopPlatform();
    Start(64, 48, bitsPerPixel);
    HDC dc = OpenScreen();
    const HBRUSH brushes[] = {Stock(BLACK_BRUSH), Stock(WHITE_BRUSH), Stock(GRAY_BRUSH),
                              Stock(BLACK_BRUSH), Stock(BLACK_BRUSH)};
    Surface plain(64, 48, bitsPerPixel);
    unsigned random = 12345;
    auto next = [&](int below) {
      random = random * 1103515245u + 12345u;
      return static_cast<int>((random >> 16) % static_cast<unsigned>(below));
    };
    for (int step = 0; step < 400; ++step) {
      const int left = next(64), top = next(48);
      const RECT area{static_cast<SHORT>(left), static_cast<SHORT>(top),
                      static_cast<SHORT>(left + 1 + next(40)),
                      static_cast<SHORT>(top + 1 + next(30))};
      const int kind = next(6);
      Host().presented.clear();
      const std::vector<BYTE> before(Screen().pixels.begin(), Screen().pixels.end());
      if (kind == 5) {
        PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, DSTINVERT);
      } else {
        FillRect(dc, &area, brushes[kind]);
      }
      // The same on the plain surface: black is zero, any other fill the device pixel it put
      // at its first point, an inversion that pixel's change.
      const RECT clipped = Intersection(area, RECT{0, 0, 64, 48});
      const int size = plain.bytesPerPixel;
      const std::size_t first = static_cast<std::size_t>(clipped.top) * plain.pitch +
                                static_cast<std::size_t>(clipped.left) * size;
      BYTE value[4] = {};
      for (int b = 0; b < size; ++b) {
        if (kind == 5) value[b] = before[first + b] ^ Screen().pixels.data()[first + b];
        if (kind == 1 || kind == 2) value[b] = Screen().pixels.data()[first + b];
      }
      for (int y = clipped.top; y < clipped.bottom; ++y) {
        for (int x = clipped.left; x < clipped.right; ++x) {
          BYTE* pixel = plain.Row(y) + x * size;
          for (int b = 0; b < size; ++b) pixel[b] = kind == 5 ? pixel[b] ^ value[b] : value[b];
        }
      }
      ASSERT_TRUE(std::equal(plain.pixels.begin(), plain.pixels.end(), Screen().pixels.begin()))
          << "step " << step << ", " << bitsPerPixel << " bits";
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * Screen().pitch +
                                 static_cast<std::size_t>(x) * Screen().bytesPerPixel;
          if (std::memcmp(&before[at], Screen().Row(y) + x * Screen().bytesPerPixel,
                          Screen().bytesPerPixel) == 0) {
            continue;
          }
          const RECT point{static_cast<SHORT>(x), static_cast<SHORT>(y), static_cast<SHORT>(x + 1),
                           static_cast<SHORT>(y + 1)};
          ASSERT_TRUE(std::any_of(Host().presented.begin(), Host().presented.end(),
                                  [&](const RECT& shown) { return Contains(shown, point); }))
              << "changed and not presented at " << x << ", " << y << ", step " << step;
        }
      }
    }
    ReleaseDC(0, dc);
  }
}

}  // namespace
}  // namespace win16
