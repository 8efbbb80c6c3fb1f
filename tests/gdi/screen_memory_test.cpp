// Black costs the screen no memory: a large screen starts with no page of its own, and black
// filled over whole rows gives those rows' pages back, whatever they showed before.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi_fixture.h"
#include "support/resident_pages.h"

namespace win16 {
namespace {

TEST(ScreenMemory, ALargeScreenStartsWithNoPagesOfItsOwn) {
  Surface screen(3840, 2160, 8);
  EXPECT_EQ(ResidentPages(screen, 0, screen.height), 0);
  EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(),
                          [](BYTE pixel) { return pixel == 0; }));
}

// What a present may skip without reading: pages not written since they were mapped or given
// back. A buffer on the heap tells nothing.
TEST(ScreenMemory, PagesNotWrittenSinceMappedOrGivenBackAreKnownZero) {
  Surface screen(1920, 1080, 8);
  auto knownZero = [&](int row) {
    return screen.pixels.ZeroPages(0, screen.pixels.size()).Covers(screen.Row(row), screen.pitch);
  };
  EXPECT_TRUE(knownZero(0) && knownZero(500) && knownZero(1079));
  screen.Row(500)[1919] = 1;
  EXPECT_FALSE(knownZero(500));
  EXPECT_TRUE(knownZero(0) && knownZero(1079));
  screen.ClearRows(0, 1080);
  EXPECT_TRUE(knownZero(500));
  EXPECT_FALSE(screen.pixels.ZeroPages(0, 1920).Covers(screen.Row(600), 1)) << "outside the range";

  Surface small(16, 16, 8);
  EXPECT_FALSE(small.pixels.ZeroPages(0, small.pixels.size()).Covers(small.Row(0), 16));
}

class BlackFills : public GdiFixture {};

TEST_F(BlackFills, BlackOverWholeRowsGivesTheirPagesBack) {
  for (int bitsPerPixel : {8, 32}) {
    StopPlatform();
    Start(1920, 1080, bitsPerPixel);
    HDC dc = OpenScreen();
    RECT whole{0, 0, 1920, 1080};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_GT(ResidentPages(Screen(), 0, 1080), 0);

    RECT rows{0, 100, 1920, 1000};
    FillRect(dc, &rows, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_LE(ResidentPages(Screen(), 100, 1000), 2) << "at most the pages at either end";
    EXPECT_EQ(CountScreen(RGB(0, 0, 0)), 1920 * 900) << bitsPerPixel << " bits";
    EXPECT_EQ(CountScreen(RGB(255, 255, 255)), 1920 * 180) << bitsPerPixel << " bits";

    // Part of a row is written as ever, and the given-back rows take pixels again.
    RECT part{10, 500, 20, 510};
    FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT left{0, 0, 1919, 1080};
    FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(CountScreen(RGB(255, 255, 255)), 180) << "the last column keeps its white";
    ReleaseDC(0, dc);
  }
}

}  // namespace
}  // namespace win16
