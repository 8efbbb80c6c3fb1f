// Every DIB format the conversion reads gives the right pixels. On a 32-bit screen the
// colours stay exact, so each case states what a person sees, top row first.
#include <gtest/gtest.h>

#include "dib_fixture.h"
#include "palette_support.h"

namespace win16 {
namespace {

// No channel value occurs twice among red, green and blue, so swapped channels or mixed-up entries
// change the result.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(200, 10, 20);
constexpr COLORREF kGreen = RGB(30, 210, 40);
constexpr COLORREF kBlue = RGB(50, 60, 220);

// Writes each word low byte first, as DIBs store them: 0x7C00 becomes 00 7C. It serves both 16-bit
// pixels and tables of palette indices.
std::vector<BYTE> Words(std::initializer_list<WORD> words) {
  std::vector<BYTE> bytes;
  for (WORD word : words) bytes.insert(bytes.end(), {LOBYTE(word), static_cast<BYTE>(word >> 8)});
  return bytes;
}

struct FormatCase {
  const char* name;
  TestDib dib;
  std::vector<COLORREF> expected;
};

// With a positive height the first row of bits is the bottom one, while the expected colours start
// at the top. In the 1-bit case 0xA0 begins 1, 0, 1, giving blue, red, blue at the bottom, and
// 0x60 begins 0, 1, 1, giving red, blue, blue above it.
std::vector<FormatCase> FormatCases() {
  // Three entries: these DIBs say so in their colours-used field.
  const std::vector<BYTE> table = Quads({kRed, kGreen, kBlue});
  // Level 16 of 5 bits widens to 16 * 8 + 16 / 4 = 132, and level 32 of 6 bits to 32 * 4 + 32 / 16
  // = 130. The 8-bit runs start at the bottom left: three of entry 1, a literal 2, 0, 1 with a pad
  // byte, end of line, a move 2 right and 1 up into the top row, then two of entry 2. Pixels that
  // the runs skip are expected black.
  return {
      {"1 bit, rows padded",
       TestDib(3, 2, 1).Table(Quads({kRed, kBlue})).Bits(Rows({{0xA0}, {0x60}})),
       {kRed, kBlue, kBlue, kBlue, kRed, kBlue}},
      {"4 bits",
       TestDib(3, 2, 4).ColorsUsed(3).Table(table).Bits(Rows({{0x21, 0x00}, {0x00, 0x20}})),
       {kRed, kRed, kBlue, kBlue, kGreen, kRed}},
      {"8 bits",
       TestDib(3, 2, 8).ColorsUsed(3).Table(table).Bits(Rows({{2, 1, 0}, {1, 1, 2}})),
       {kGreen, kGreen, kBlue, kBlue, kGreen, kRed}},
      {"8 bits, top-down",
       TestDib(3, -2, 8).ColorsUsed(3).Table(table).Bits(Rows({{2, 1, 0}, {1, 1, 2}})),
       {kBlue, kGreen, kRed, kGreen, kGreen, kBlue}},
      {"8 bits, fewer colours used than pixel values name",
       TestDib(2, 1, 8).ColorsUsed(2).Table(Quads({kRed, kBlue})).Bits(Rows({{1, 7}})),
       {kBlue, kBlack}},
      {"8 bits after a core header",
       TestDib(2, 1, 8)
           .HeaderBytes(12)
           .Table([] {
             // A core header has no colours-used field, so an 8-bit DIB carries all 256 entries of
             // 3 bytes; those after the first three are zero.
             std::vector<BYTE> entries = Triples({kRed, kGreen, kBlue});
             entries.resize(256 * 3);
             return entries;
           }())
           .Bits(Rows({{2, 0}})),
       {kBlue, kRed}},
      {"8 bits after a longer info header, read as the 40-byte one",
       TestDib(2, 1, 8).HeaderBytes(108).ColorsUsed(3).Table(table).Bits(Rows({{1, 2}})),
       {kGreen, kBlue}},
      {"16 bits, 5-5-5, levels widened by repeating their bits",
       TestDib(2, 2, 16).Bits(Rows({Words({0x7C00, 0x0210}), Words({0x001F, 0x4000})})),
       {RGB(0, 0, 255), RGB(132, 0, 0), RGB(255, 0, 0), RGB(0, 132, 132)}},
      {"16 bits, 5-6-5 bit fields",
       TestDib(3, 1, 16)
           .Compression(BI_BITFIELDS)
           .Masks({0xF800, 0x07E0, 0x001F})
           .Bits(Rows({Words({0x07E0, 0x0400, 0xF81F})})),
       {RGB(0, 255, 0), RGB(0, 130, 0), RGB(255, 0, 255)}},
      {"24 bits, rows padded",
       TestDib(3, 2, 24).Bits(
           Rows({Triples({kRed, kGreen, kBlue}), Triples({kBlue, kBlue, kRed})})),
       {kBlue, kBlue, kRed, kRed, kGreen, kBlue}},
      {"24 bits after a core header",
       TestDib(1, 2, 24).HeaderBytes(12).Bits(Rows({Triples({kGreen}), Triples({kRed})})),
       {kRed, kGreen}},
      {"32 bits, the fourth byte ignored",
       TestDib(2, 1, 32).Bits({GetBValue(kRed), GetGValue(kRed), GetRValue(kRed), 0x99,
                               GetBValue(kBlue), GetGValue(kBlue), GetRValue(kBlue), 0x77}),
       {kRed, kBlue}},
      {"32 bits, bit fields with red lowest",
       TestDib(2, 1, 32)
           .Compression(BI_BITFIELDS)
           .Masks({0x000000FF, 0x0000FF00, 0x00FF0000})
           .Bits({200, 10, 20, 0, 50, 60, 220, 0}),
       {RGB(200, 10, 20), RGB(50, 60, 220)}},
      {"8-bit runs: run, literal with padding, end of line, move, end of bitmap",
       TestDib(6, 3, 8).Compression(BI_RLE8).ColorsUsed(3).Table(table).Bits(
           {3, 1, 0, 3, 2, 0, 1, 0, 0, 0, 0, 2, 2, 1, 2, 2, 0, 1}),
       {kBlack, kBlack, kBlue, kBlue, kBlack, kBlack,    //
        kBlack, kBlack, kBlack, kBlack, kBlack, kBlack,  //
        kGreen, kGreen, kGreen, kBlue, kRed, kGreen}},
      {"4-bit runs: alternating nibbles, literal, end of line, end of bitmap",
       TestDib(5, 2, 4).Compression(BI_RLE4).ColorsUsed(3).Table(table).Bits(
           {5, 0x12, 0, 0, 0, 3, 0x20, 0x10, 2, 0x00, 0, 1}),
       {kBlue, kRed, kGreen, kRed, kRed, kGreen, kBlue, kGreen, kBlue, kGreen}},
  };
}

// There is no common set-up, so each test starts a screen of the depth it needs before it opens a
// context.
class DibFormats : public DibFixture {};

TEST_F(DibFormats, EveryFormatDecodesToExactColoursOnATrueColourScreen) {
  for (int bitsPerPixel : {32, 24}) {
    Start(8, 8, bitsPerPixel);
    for (const FormatCase& c : FormatCases()) {
      HBITMAP bitmap = Convert(c.dib);
      // Stops the test here, as a null handle would make Colors return an empty list and hide the
      // real cause.
      ASSERT_NE(bitmap, 0) << c.name;
      EXPECT_EQ(Colors(bitmap), c.expected) << c.name << " on a " << bitsPerPixel << "-bit screen";
      DeleteObject(bitmap);
    }
  }
}

// With DIB_PAL_COLORS the table holds 16-bit palette indices instead of colours. Table entries 2,
// 0, 9 name blue, red and, past the three palette entries, entry 0 again, so pixels 0, 1, 2, 1
// come out blue, red, red, red.
TEST_F(DibFormats, PaletteIndicesInTheTableGoThroughTheSelectedPalette) {
  Start(8, 8, 32);
  HPALETTE palette = MakePalette({kRed, kGreen, kBlue});
  HDC screen = OpenScreen();
  SelectPalette(screen, palette, FALSE);
  HBITMAP bitmap = Convert(
      screen, TestDib(4, 1, 8).ColorsUsed(3).Table(Words({2, 0, 9})).Bits(Rows({{0, 1, 2, 1}})),
      DIB_PAL_COLORS);
  EXPECT_EQ(Colors(bitmap), (std::vector<COLORREF>{kBlue, kRed, kRed, kRed}))
      << "an index past the palette's end stands for entry 0";
  CloseDisplayDC(screen);
}

TEST_F(DibFormats, WithoutInitialisingTheBitmapHasTheHeadersSizeAndIsBlack) {
  Start(8, 8, 32);
  // The DIB has neither table nor bits, so the block is just the 40-byte header. Without CBM_INIT
  // the call needs no more than that, and the other two pointers can be null.
  GlobalBytes header(DibBytes(TestDib(3, 2, 24)));
  HDC screen = OpenScreen();
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(header.data()),
                                  0, nullptr, nullptr, DIB_RGB_COLORS);
  EXPECT_EQ(Colors(bitmap), std::vector<COLORREF>(6, kBlack));
  CloseDisplayDC(screen);
}

TEST_F(DibFormats, TheBitmapTakesTheHeadersSizeAndTheTopLeftOfTheBits) {
  Start(8, 8, 32);
  TestDib described = TestDib(3, 2, 8)
                          .ColorsUsed(3)
                          .Table(Quads({kRed, kGreen, kBlue}))
                          .Bits(Rows({{2, 1, 0}, {1, 1, 2}}));
  GlobalBytes info(DibBytes(described));
  // This header gives the bitmap its size, 2 by 1, while info describes the 3 by 2 source.
  GlobalBytes header(DibBytes(TestDib(2, 1, 8)));
  HDC screen = OpenScreen();
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(header.data()),
                                  CBM_INIT, info.data() + BitsOffset(described),
                                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  // The top row is the second one stored, 1, 1, 2; its first two pixels are green and the blue
  // third falls outside the bitmap. Taking the first stored row would give blue, green.
  EXPECT_EQ(Colors(bitmap), (std::vector<COLORREF>{kGreen, kGreen}));
  CloseDisplayDC(screen);
}

TEST_F(DibFormats, AnInjectedFailureGivesNoBitmap) {
  Start(8, 8, 32);
  Ctx().faults.Inject(Fault::CreateDIBitmap);
  // The DIB is well formed, with its 3-byte row padded to 4, so the null result comes from the
  // injected fault.
  EXPECT_EQ(Convert(TestDib(1, 1, 24).Bits(Rows({{1, 2, 3}}))), 0);
}

}  // namespace
}  // namespace win16
