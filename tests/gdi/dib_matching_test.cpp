// On indexed screens a DIB's colours become the nearest colours of the palette realised in the
// target context: matched once per colour-table entry, through a 5-5-5 lookup for true colour.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "dib_fixture.h"
#include "palette_support.h"

namespace win16 {
namespace {

constexpr COLORREF kRed = RGB(200, 10, 20);
constexpr COLORREF kGreen = RGB(30, 210, 40);
constexpr COLORREF kBlue = RGB(50, 60, 220);

class DibMatching : public DibFixture {
 protected:
  // An 8-bit screen with kRed, kGreen and kBlue realised at entries 10, 11 and 12.
  HDC ScreenWithPalette() {
    Start(8, 8, 8);
    HDC screen = OpenScreen();
    SelectPalette(screen, MakePalette({kRed, kGreen, kBlue}), FALSE);
    EXPECT_EQ(RealizePalette(screen), 3);
    return screen;
  }
};

TEST_F(DibMatching, TableColoursGoToTheNearestColourOfTheRealisedPaletteOnly) {
  HDC screen = ScreenWithPalette();
  // White and black are static colours, but the palette decides: its blue and red are nearest.
  HBITMAP bitmap = Convert(
      screen, TestDib(4, 1, 8)
                  .ColorsUsed(4)
                  .Table(Quads({kGreen, RGB(201, 12, 20), RGB(255, 255, 255), RGB(0, 0, 0)}))
                  .Bits(Rows({{0, 1, 2, 3}})));
  EXPECT_EQ(Pixels(bitmap), (std::vector<DWORD>{11, 10, 12, 10}));
}

TEST_F(DibMatching, TrueColourPixelsGoToTheNearestColourOfTheRealisedPalette) {
  HDC screen = ScreenWithPalette();
  HBITMAP bitmap = Convert(
      screen, TestDib(3, 1, 24).Bits(
                  Rows({Triples({RGB(201, 11, 21), RGB(29, 209, 41), RGB(255, 255, 255)})})));
  EXPECT_EQ(Pixels(bitmap), (std::vector<DWORD>{10, 11, 12}));
}

TEST_F(DibMatching, WithoutAPaletteColoursGoToTheStaticColours) {
  struct Case {
    int bitsPerPixel;
    std::vector<DWORD> expected;
  };
  // (0, 0, 200) is 55 from bright blue and 72 from dark blue; grey 100 is nearest grey 128.
  for (const Case& c : {Case{8, {255, 7, 252, 248}}, Case{4, {15, 7, 12, 8}}}) {
    Start(8, 8, c.bitsPerPixel);
    HBITMAP bitmap = Convert(TestDib(4, 1, 8)
                                 .ColorsUsed(4)
                                 .Table(Quads({RGB(250, 250, 250), RGB(190, 190, 190),
                                               RGB(0, 0, 200), RGB(100, 100, 100)}))
                                 .Bits(Rows({{0, 1, 2, 3}})));
    EXPECT_EQ(Pixels(bitmap), c.expected) << c.bitsPerPixel << " bits";
  }
}

// A row wider than the vector kernels' blocks, with every colour of a large palette.
TEST_F(DibMatching, WideRowsOfManyColoursMatchEveryPixel) {
  constexpr int kColors = 200;
  constexpr int kWidth = 203;
  std::vector<PALETTEENTRY> colors = DistinctColors(kColors);
  std::vector<BYTE> table;
  for (int i = kColors - 1; i >= 0; --i) {
    table.insert(table.end(), {colors[i].peBlue, colors[i].peGreen, colors[i].peRed, 0});
  }
  std::mt19937 random(9);
  std::vector<BYTE> row(kWidth);
  for (BYTE& index : row) index = static_cast<BYTE>(random() % kColors);
  TestDib dib = TestDib(kWidth, 2, 8).ColorsUsed(kColors).Table(table).Bits(Rows({row, row}));

  for (int bitsPerPixel : {8, 32}) {
    Start(8, 8, bitsPerPixel);
    HDC screen = OpenScreen();
    SelectPalette(screen, MakePalette(colors), FALSE);
    RealizePalette(screen);
    std::vector<DWORD> pixels = Pixels(Convert(screen, dib));
    ASSERT_EQ(pixels.size(), 2u * kWidth);
    for (int x = 0; x < kWidth; ++x) {
      const PALETTEENTRY& color = colors[kColors - 1 - row[x]];
      // Entry i of the palette was realised at system entry 10 + i.
      DWORD expected = bitsPerPixel == 8 ? static_cast<DWORD>(10 + kColors - 1 - row[x])
                                         : RGB(color.peBlue, color.peGreen, color.peRed);
      ASSERT_EQ(pixels[x], expected) << bitsPerPixel << " bits, x " << x;
      ASSERT_EQ(pixels[kWidth + x], expected) << bitsPerPixel << " bits, x " << x;
    }
  }
}

// A bitmap converts its pixels when first selected, yet its colours are those matched when it was
// made: the DIB's memory is freed (the fixture frees it at once) and another palette realised
// before the pixels are first read.
TEST_F(DibMatching, ColoursAreMatchedWhenTheBitmapIsMadeNotWhenFirstUsed) {
  Start(16, 16, 8);
  HDC dc = OpenScreen();
  const TestDib dib =
      TestDib(3, 1, 8).ColorsUsed(3).Table(Quads({kRed, kGreen, kBlue})).Bits(Rows({{0, 1, 2}}));
  HPALETTE first = MakePalette({kRed, kGreen, kBlue});
  SelectPalette(dc, first, FALSE);
  RealizePalette(dc);
  HBITMAP unused = Convert(dc, dib);
  std::vector<DWORD> matched = Pixels(Convert(dc, dib));

  HPALETTE second = MakePalette({kBlue});
  SelectPalette(dc, second, FALSE);
  RealizePalette(dc);
  ASSERT_NE(Pixels(Convert(dc, dib)), matched) << "the second palette matches differently";
  EXPECT_EQ(Pixels(unused), matched);
  ReleaseDC(0, dc);
}

#ifndef BRINDLEMARK_ASAN  // whose allocator ends the program where memory runs out
// The bytes of address space this process holds.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// With no memory left for the pixels when they are made, the selection fails, as making the
// bitmap would have, and the program goes on.
TEST_F(DibMatching, NoMemoryForPixelsMadeLaterFailsTheirSelection) {
  EXPECT_EXIT(
      {
        Start(16, 16, 32);
        HDC dc = OpenScreen();
        const LONG side = 4000;  // 16 MB of bits, the most a global block holds: 64 MB of pixels
        HBITMAP bitmap = Convert(dc, TestDib(side, side, 8)
                                         .ColorsUsed(2)
                                         .Table(Quads({kRed, kGreen}))
                                         .Bits(std::vector<BYTE>(side * side, 1)));
        if (bitmap == 0) std::_Exit(3);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = AddressSpaceInUse() + (32 << 20);
        setrlimit(RLIMIT_AS, &limit);
        HDC memory = CreateCompatibleDC(dc);
        std::_Exit(SelectObject(memory, bitmap) == 0 && DeleteDC(memory) ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace win16
