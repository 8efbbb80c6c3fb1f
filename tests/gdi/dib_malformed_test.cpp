// Malformed DIBs give no bitmap, and nothing is read beyond the memory block that holds each
// part: every block here ends exactly where its part ends, so that AddressSanitizer builds
// catch any read past it.
#include <gtest/gtest.h>

#include <cstdint>

#include "dib_fixture.h"

namespace win16 {
namespace {

// A good 4 × 2 DIB of 8 bits with a full colour table.
TestDib Good() {
  // Rows of four bytes need no padding, so the bits are exactly 8 bytes. They start at 40 + 1024 =
  // 1064, and the cut sizes in the cases below build on these numbers.
  return TestDib(4, 2, 8)
      .Table(std::vector<BYTE>(256 * sizeof(RGBQUAD), 0x40))
      .Bits(Rows({{1, 2, 3, 4}, {5, 6, 7, 8}}));
}

// Hands the callback a fresh copy of the good DIB, so no case sees the changes of another.
template <class Change>
TestDib Changed(Change change) {
  TestDib dib = Good();
  change(dib);
  return dib;
}

// The cuts shorten the blocks after the DIB has been laid out, so its header still promises the
// full sizes.
struct Malformed {
  const char* name;
  TestDib dib;
  std::size_t infoBytes = 0;  // the header and table block cut to this, when not 0
  std::size_t bitsBytes = 0;  // the bits block cut to this, when not 0
};

std::vector<Malformed> MalformedCases() {
  const std::vector<DWORD> masks565{0xF800, 0x07E0, 0x001F};
  // Wraps a run stream in the good DIB, so its rows are 4 pixels wide and there are 2 of them. A
  // run of 5, a move 5 right or a move 3 up therefore leaves the picture, and a literal that
  // announces 4 pixels but brings 2 bytes runs out of data.
  auto rle8 = [](std::vector<BYTE> data) {
    return Changed([&](TestDib& d) {
      d.compression = BI_RLE8;
      d.bits = std::move(data);
    });
  };
  // The size cases change the size field and leave the bytes as they are. With 41 the table would
  // end at 41 + 1024 = 1065, one byte past the block of 1064. With 0xFFFFFFF0, adding the 1024
  // table bytes in 32 bits would wrap to 1008, which looks as if it fits.
  return {
      {"header size 0", Changed([](TestDib& d) { d.sizeField = 0; })},
      {"header size 20", Changed([](TestDib& d) { d.sizeField = 20; })},
      {"header size 39", Changed([](TestDib& d) { d.sizeField = 39; })},
      {"header size past the block", Changed([](TestDib& d) { d.sizeField = 0xFFFFFFF0; })},
      {"header one byte longer than written: the table runs past",
       Changed([](TestDib& d) { d.sizeField = 41; })},
      {"block ends inside the header", Good(), 30},
      {"block too small for the size field", Good(), 3},
      {"block ends inside the colour table", Good(), 40 + 1022},
      {"bits one byte short", Good(), 0, 7},
      {"width 0", Changed([](TestDib& d) { d.width = 0; })},
      {"negative width", Changed([](TestDib& d) { d.width = -4; })},
      {"width beyond a bitmap's", Changed([](TestDib& d) { d.width = 40000; })},
      {"huge width", Changed([](TestDib& d) { d.width = 0x7FFFFFFF; })},
      {"height beyond a bitmap's", Changed([](TestDib& d) { d.height = 40000; })},
      {"most negative height", Changed([](TestDib& d) { d.height = INT32_MIN; })},
      {"rows times height far beyond the bits", Changed([](TestDib& d) {
         // Each side is within what a 16-bit signed size can hold, but a row takes 131068 bytes
         // and the whole 4294705156. That still fits 32 unsigned bits, while a signed 32-bit
         // product would turn negative and seem smaller than the 8 bytes given.
         d.width = 32767;
         d.height = 32767;
         d.bitsPerPixel = 32;
       })},
      {"bit count 0", Changed([](TestDib& d) { d.bitsPerPixel = 0; })},
      {"bit count 2", Changed([](TestDib& d) { d.bitsPerPixel = 2; })},
      {"bit count 64", Changed([](TestDib& d) { d.bitsPerPixel = 64; })},
      {"unknown compression", Changed([](TestDib& d) { d.compression = 7; })},
      {"8-bit runs at 4 bits", Changed([](TestDib& d) {
         d.bitsPerPixel = 4;
         d.compression = BI_RLE8;
       })},
      {"4-bit runs at 8 bits", Changed([](TestDib& d) { d.compression = BI_RLE4; })},
      {"runs with top-down rows", Changed([](TestDib& d) {
         d.height = -2;
         d.compression = BI_RLE8;
         // A lone end of bitmap is a complete stream, so the refusal comes from the negative
         // height and not from the data.
         d.bits = {0, 1};
       })},
      {"bit fields at 8 bits", Changed([&](TestDib& d) {
         d.compression = BI_BITFIELDS;
         d.masks = masks565;
       })},
      {"bit fields at 24 bits", Changed([](TestDib& d) {
         d.bitsPerPixel = 24;
         d.compression = BI_BITFIELDS;
         // These masks match the usual byte order of 24-bit pixels, yet bit fields belong to 16
         // and 32 bits alone.
         d.masks = {0xFF0000, 0xFF00, 0xFF};
       })},
      {"overlapping masks", Changed([](TestDib& d) {
         d.bitsPerPixel = 16;
         d.compression = BI_BITFIELDS;
         // Red and green share bit 0x0800.
         d.masks = {0xF800, 0x0FE0, 0x001F};
       })},
      {"mask with a gap", Changed([](TestDib& d) {
         d.bitsPerPixel = 16;
         d.compression = BI_BITFIELDS;
         // The red mask consists of two separate groups of bits, 0xF000 and 0x000F, so no single
         // shift and width describes it.
         d.masks = {0xF00F, 0x07E0, 0x0000};
       })},
      {"mask beyond the pixel", Changed([](TestDib& d) {
         d.bitsPerPixel = 16;
         d.compression = BI_BITFIELDS;
         // The red mask starts at bit 16, while the pixel ends at bit 15.
         d.masks = {0x1F0000, 0x07E0, 0x001F};
       })},
      {"masks past the block", Changed([&](TestDib& d) {
         // The block is cut to 44 bytes: the 40-byte header and the first of three masks.
         d.bitsPerPixel = 16;
         d.compression = BI_BITFIELDS;
         d.masks = masks565;
       }),
       44},
      {"run past the end of its row", rle8({5, 1, 0, 1})},
      {"literal past the end of its row", rle8({0, 5, 1, 2, 3, 4, 5, 0, 0, 1})},
      {"literal past the data", rle8({0, 4, 1, 2})},
      {"move past the right edge", rle8({0, 2, 5, 0, 0, 1})},
      {"move past the top", rle8({0, 2, 0, 3, 0, 1})},
      {"end of line past the top", rle8({0, 0, 0, 0, 0, 0, 0, 1})},
      {"run above the last row", rle8({0, 0, 0, 0, 1, 1, 0, 1})},
      {"no end of bitmap", rle8({2, 1})},
      {"end of bitmap beyond the size the header gives", Changed([](TestDib& d) {
         d.compression = BI_RLE8;
         // The header counts 2 bytes of data, which hold the run but not the end of bitmap that
         // follows it, although the block has all 4.
         d.imageBytes = 2;
         d.bits = {2, 1, 0, 1};
       })},
      {"4-bit literal past the data", Changed([](TestDib& d) {
         d.bitsPerPixel = 4;
         d.compression = BI_RLE4;
         // Five nibbles need 3 bytes and just 2 follow.
         d.bits = {0, 5, 0x12, 0x34};
       })},
  };
}

class DibMalformed : public DibFixture {
 protected:
  void SetUp() override { Start(8, 8, 8); }

  // Puts the header with its table and the bits into separate blocks, so that a read past either
  // part leaves its own allocation instead of running on into the other part.
  HBITMAP ConvertApart(const Malformed& c) {
    std::vector<BYTE> info = DibBytes(c.dib);
    // Without a cut of its own, the block ends at the bits offset, which drops the bits that
    // DibBytes appended.
    info.resize(c.infoBytes != 0 ? c.infoBytes : BitsOffset(c.dib));
    std::vector<BYTE> bits = c.dib.bits;
    if (c.bitsBytes != 0) bits.resize(c.bitsBytes);
    GlobalBytes infoBlock(info);
    GlobalBytes bitsBlock(bits);
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(infoBlock.data());
    HDC screen = OpenScreen();
    HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, bitsBlock.data(),
                                    reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    CloseDisplayDC(screen);
    return bitmap;
  }
};

TEST_F(DibMalformed, EachGivesNoBitmap) {
  // Shows that two separate blocks work as such; without it, a converter that refused everything
  // would pass the loop below.
  ASSERT_NE(ConvertApart({"good", Good()}), 0) << "the unchanged DIB converts";
  for (const Malformed& c : MalformedCases()) {
    EXPECT_EQ(ConvertApart(c), 0) << c.name;
  }
}

// Keeps the same bytes twice, in a global block and in an ordinary vector, and swaps one argument
// at a time. The contents are equal, so a refusal depends on where the memory lies and not on what
// it says.
TEST_F(DibMalformed, PartsOutsideTheKernelsMemoryAreNeverRead) {
  TestDib dib = Good();
  std::vector<BYTE> bytes = DibBytes(dib);
  GlobalBytes block(bytes);
  auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block.data());
  auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
  const BYTE* bits = block.data() + BitsOffset(dib);
  auto* ownHeader = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
  HDC screen = OpenScreen();
  // The call with all parts in the global block must succeed, or the refusals after it would prove
  // nothing.
  EXPECT_NE(CreateDIBitmap(screen, header, CBM_INIT, bits, info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(CreateDIBitmap(screen, ownHeader, CBM_INIT, bits, info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(CreateDIBitmap(screen, header, CBM_INIT, bits,
                           reinterpret_cast<const BITMAPINFO*>(ownHeader), DIB_RGB_COLORS),
            0);
  EXPECT_EQ(CreateDIBitmap(screen, header, CBM_INIT, bytes.data() + BitsOffset(dib), info,
                           DIB_RGB_COLORS),
            0);
  EXPECT_EQ(CreateDIBitmap(screen, nullptr, CBM_INIT, bits, info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(CreateDIBitmap(screen, header, CBM_INIT, nullptr, info, DIB_RGB_COLORS), 0);
  // The two defined usages are 0 and 1.
  EXPECT_EQ(CreateDIBitmap(screen, header, CBM_INIT, bits, info, 2), 0) << "unknown usage";
  CloseDisplayDC(screen);
  // Repeats the arguments that succeeded above, so the closed context is what makes the
  // difference.
  EXPECT_EQ(CreateDIBitmap(screen, header, CBM_INIT, bits, info, DIB_RGB_COLORS), 0)
      << "released context";
}

}  // namespace
}  // namespace win16
