// Black costs the screen no memory: a large screen starts with no page of its own, and black
// filled over whole rows gives those rows' pages back, whatever they showed before.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "gdi_fixture.h"

namespace win16 {
namespace {

// How many pages of rows `top` to `bottom` are resident.
int ResidentPages(const Surface& surface, int top, int bottom) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto first = reinterpret_cast<std::uintptr_t>(surface.Row(top)) & ~(page - 1);
  auto end = reinterpret_cast<std::uintptr_t>(surface.Row(bottom));
  std::vector<unsigned char> resident((end - first + page - 1) / page);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(first), end - first, resident.data()), 0);
  return static_cast<int>(std::count_if(resident.begin(), resident.end(),
                                        [](unsigned char flags) { return flags & 1; }));
}

TEST(ScreenMemory, ALargeScreenStartsWithNoPagesOfItsOwn) {
  Surface screen(3840, 2160, 8);
  EXPECT_EQ(ResidentPages(screen, 0, screen.height), 0);
  EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(),
                          [](BYTE pixel) { return pixel == 0; }));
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
