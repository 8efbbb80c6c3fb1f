// Picture decoding: colour counts, table sizes, palettes from colour tables, the colour cube.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kernel/kernel_state.h"
#include "show/picture_decoding.h"
#include "support/module_state.h"
#include "support/palettes.h"

namespace win16 {
namespace {

// Builds a picture of one pixel with a 40-byte header. The extra bytes stand for the colour table
// and the pixels, and are zero unless a test fills them.
std::vector<BYTE> InfoDib(WORD bitCount, DWORD colorsUsed, std::size_t extra = 0) {
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + extra);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 1;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biClrUsed = colorsUsed;
  std::memcpy(dib.data(), &header, sizeof header);
  return dib;
}

// The older 12-byte header has no field for the number of colours, so the count follows from the
// bit depth alone, and its table entries take 3 bytes instead of 4.
std::vector<BYTE> CoreDib(WORD bitCount, std::size_t extra = 0) {
  std::vector<BYTE> dib(sizeof(BITMAPCOREHEADER) + extra);
  BITMAPCOREHEADER header{sizeof header, 1, 1, 1, bitCount};
  std::memcpy(dib.data(), &header, sizeof header);
  return dib;
}

TEST(DibColors, CountsAndTableSizes) {
  struct Case {
    std::vector<BYTE> dib;
    WORD count;
    WORD tableBytes;
  };
  const Case cases[] = {
      {InfoDib(8, 256), 256, 1024}, {InfoDib(8, 0), 256, 1024}, {InfoDib(4, 0), 16, 64},
      {InfoDib(1, 0), 2, 8},        {InfoDib(0, 0), 1, 4},      {InfoDib(24, 0), 0, 0},
      {InfoDib(24, 100), 100, 400}, {InfoDib(16, 0), 0, 0},     {InfoDib(32, 0), 0, 0},
      {InfoDib(8, 0x10005), 5, 20}, {CoreDib(8), 256, 768},     {CoreDib(4), 16, 48},
      {CoreDib(1), 2, 6},           {CoreDib(24), 0, 0},        {InfoDib(9, 0), 0, 0},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(DibColorCount(entry.dib.data()), entry.count);
    EXPECT_EQ(DibColorTableBytes(entry.dib.data()), entry.tableBytes);
  }
}

TEST(DibColors, BitsFollowTheHeaderAndTable) {
  // The stored pictures: 40-byte header and 1024-byte table; a core 8-bit DIB: 12 and 768.
  std::vector<BYTE> stored = InfoDib(8, 256);
  std::vector<BYTE> core = CoreDib(8);
  EXPECT_EQ(sizeof(BITMAPINFOHEADER) + DibColorTableBytes(stored.data()), 1064u);
  EXPECT_EQ(sizeof(BITMAPCOREHEADER) + DibColorTableBytes(core.data()), 780u);
}

// A DIB in a global block, where the platform can bound its reads.
class GlobalDib {
 public:
  // The members are initialised in the order of their declaration, so handle_ has to stay declared
  // before data_, which locks it.
  explicit GlobalDib(const std::vector<BYTE>& bytes)
      : handle_(GlobalAlloc(GHND, static_cast<DWORD>(bytes.size()))),
        data_(static_cast<BYTE*>(GlobalLock(handle_))) {
    std::memcpy(data_, bytes.data(), bytes.size());
  }
  // The block is locked for the object's whole life, so a pointer from data() must not be used
  // after this point.
  ~GlobalDib() {
    GlobalUnlock(handle_);
    GlobalFree(handle_);
  }
  const BYTE* data() const { return data_; }

 private:
  HGLOBAL handle_;
  BYTE* data_;
};

class DibPaletteTest : public ModuleTest {
 protected:
  std::vector<PALETTEENTRY> Entries(HPALETTE palette) {
    // Room for more than a palette may hold, so that a palette too long shows.
    std::vector<PALETTEENTRY> entries(300);
    entries.resize(GetPaletteEntries(palette, 0, 300, entries.data()));
    return entries;
  }
};

// The flags must be zero too, which catches a table's fourth byte being copied into them.
bool Same(PALETTEENTRY entry, BYTE red, BYTE green, BYTE blue) {
  return entry.peRed == red && entry.peGreen == green && entry.peBlue == blue && entry.peFlags == 0;
}

TEST_F(DibPaletteTest, TableEntriesTurnFromBlueFirstToRedFirst) {
  // Two colours need 8 bytes of table here and 6 in the core form. The four bytes go into entry 0,
  // at offset 40, and the first three of them into entry 1 of the core table, at 12 + 3. Read blue
  // first, 0x10, 0x20, 0x30 must come out as red 0x30, green 0x20, blue 0x10.
  std::vector<BYTE> info = InfoDib(1, 0, 8);
  const BYTE quad[] = {0x10, 0x20, 0x30, 0x40};
  std::memcpy(info.data() + 40, quad, 4);
  std::vector<BYTE> core = CoreDib(1, 6);
  std::memcpy(core.data() + 12 + 3, quad, 3);

  // The temporary block is freed at the end of this statement, so the palette must hold its own
  // copy of the colours.
  HPALETTE fromInfo = CreateDibPalette(GlobalDib(info).data());
  ASSERT_NE(fromInfo, 0);
  EXPECT_TRUE(Same(Entries(fromInfo)[0], 0x30, 0x20, 0x10));
  HPALETTE fromCore = CreateDibPalette(GlobalDib(core).data());
  ASSERT_NE(fromCore, 0);
  std::vector<PALETTEENTRY> coreEntries = Entries(fromCore);
  ASSERT_EQ(coreEntries.size(), 2u);
  EXPECT_TRUE(Same(coreEntries[1], 0x30, 0x20, 0x10)) << "entries lie 3 bytes apart";
  DeleteObject(fromInfo);
  DeleteObject(fromCore);
}

TEST_F(DibPaletteTest, TrueColourGetsTheCubeAndOthersWithoutTableNone) {
  HPALETTE cube = CreateDibPalette(GlobalDib(InfoDib(24, 0)).data());
  ASSERT_NE(cube, 0);
  std::vector<PALETTEENTRY> entries = Entries(cube);
  ASSERT_EQ(entries.size(), 256u);
  // In the index the low three bits are red, the next three green and the top two blue, in steps
  // of 32, 32 and 64. Index 7 is therefore red 224, 8 is green 32, 64 is blue 64, and 255 has all
  // three at their highest.
  EXPECT_TRUE(Same(entries[0], 0, 0, 0));
  EXPECT_TRUE(Same(entries[7], 224, 0, 0));
  EXPECT_TRUE(Same(entries[8], 0, 32, 0));
  EXPECT_TRUE(Same(entries[64], 0, 0, 64));
  EXPECT_TRUE(Same(entries[255], 224, 224, 192));
  DeleteObject(cube);
  EXPECT_EQ(CreateDibPalette(GlobalDib(InfoDib(16, 0)).data()), 0);
  EXPECT_EQ(CreateDibPalette(GlobalDib(InfoDib(32, 0)).data()), 0);
  EXPECT_EQ(CreateDibPalette(nullptr), 0);
  EXPECT_EQ(CreateBitmapFromDib(nullptr, 0, DIB_RGB_COLORS), 0);
}

TEST_F(DibPaletteTest, NoPaletteWithoutMemoryOrWhenRefused) {
  // The block has to exist before the fault is set, because GlobalDib allocates with GlobalAlloc
  // itself. Its table is complete, so that the injected faults are the cause of the failures.
  GlobalDib dib(InfoDib(8, 0, 1024));
  Ctx().faults.Inject(Fault::GlobalAlloc);
  EXPECT_EQ(CreateDibPalette(dib.data()), 0);
  // Cleared first, so that the second attempt gets its memory and fails at creating the palette.
  Ctx().faults.ClearAll();
  Ctx().faults.Inject(Fault::CreatePalette);
  EXPECT_EQ(CreateDibPalette(dib.data()), 0);
}

// The palette record is temporary: made or refused, the palette leaves no global block behind.
TEST_F(DibPaletteTest, ThePaletteRecordIsGivenBack) {
  GlobalDib table(InfoDib(8, 0, 1024));
  GlobalDib trueColour(InfoDib(24, 0));
  const std::size_t blocks = Ctx().kernel->memory.BlockCount();
  for (bool refused : {false, true}) {
    if (refused) Ctx().faults.Inject(Fault::CreatePalette);
    for (const BYTE* dib : {table.data(), trueColour.data()}) {
      DeleteObject(CreateDibPalette(dib));
      EXPECT_EQ(Ctx().kernel->memory.BlockCount(), blocks) << (refused ? "refused" : "made");
    }
  }
}

// A block that ends before the colour table its header claims, or inside the header (after or
// before its colours-used field, or its size), or memory that is no block at all: nothing is
// read past the end, and there is no palette or bitmap.
TEST_F(DibPaletteTest, AShortBlockGivesNoPaletteAndNoBitmap) {
  const std::vector<BYTE> whole = InfoDib(8, 256, 1024 + 4);
  for (std::size_t size :
       {std::size_t{40 + 1023}, std::size_t{39}, std::size_t{30}, std::size_t{3}}) {
    SCOPED_TRACE(size);
    GlobalDib shortBlock(std::vector<BYTE>(whole.begin(), whole.begin() + size));
    EXPECT_EQ(CreateDibPalette(shortBlock.data()), 0);
    EXPECT_EQ(CreateBitmapFromDib(shortBlock.data(), 0, DIB_RGB_COLORS), 0);
  }
  EXPECT_EQ(CreateDibPalette(whole.data()), 0) << "not memory the platform handed out";
  HPALETTE palette = CreateDibPalette(GlobalDib(whole).data());
  EXPECT_NE(palette, 0);
  DeleteObject(palette);
}

// The header and the table together may take 65535 bytes, not one more, for the palette and
// for the bitmap.
TEST_F(DibPaletteTest, HeaderAndTableFitInSixtyFourKilobytes) {
  for (DWORD extent : {DWORD{0xFFFF}, DWORD{0x10000}}) {
    std::vector<BYTE> dib = InfoDib(8, 256, 0x10000);
    const DWORD headerSize = extent - 256 * sizeof(RGBQUAD);
    std::memcpy(dib.data(), &headerSize, sizeof headerSize);
    GlobalDib block(dib);
    HPALETTE palette = CreateDibPalette(block.data());
    HBITMAP bitmap = CreateBitmapFromDib(block.data(), 0, DIB_RGB_COLORS);
    EXPECT_EQ(palette != 0, extent == 0xFFFF) << extent;
    EXPECT_EQ(bitmap != 0, extent == 0xFFFF) << extent;
    DeleteObject(palette);
    DeleteObject(bitmap);
  }
}

COLORREF PixelOf(HBITMAP bitmap) {
  HDC memory = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  COLORREF color = GetPixel(memory, 0, 0);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return color;
}

// On a 256-colour display whose free entries another palette holds: the palette given takes the
// system palette for the conversion, so the picture keeps its exact colour; without one the
// conversion leaves the other palette its entries.
TEST_F(DibPaletteTest, TheConversionRealisesTheGivenPaletteInTheForeground) {
  std::vector<BYTE> bytes = InfoDib(8, 1, 8);
  const BYTE orange[] = {0x10, 0x80, 0xF0, 0};
  std::memcpy(bytes.data() + 40, orange, 4);
  GlobalDib dib(bytes);
  HPALETTE other = FullPalette(7);
  RealizeOnScreen(other, FALSE);

  const std::vector<PALETTEENTRY> held = SystemPaletteNow();
  DeleteObject(CreateBitmapFromDib(dib.data(), 0, DIB_RGB_COLORS));
  HPALETTE third = FullPalette(9);
  RealizeOnScreen(third, TRUE);
  EXPECT_TRUE(SameEntries(SystemPaletteNow(), held)) << "a background palette found free entries";

  HPALETTE own = CreateDibPalette(dib.data());
  HBITMAP bitmap = CreateBitmapFromDib(dib.data(), own, DIB_RGB_COLORS);
  EXPECT_EQ(PixelOf(bitmap), RGB(0xF0, 0x80, 0x10));
  DeleteObject(bitmap);
  DeleteObject(own);
  DeleteObject(third);
  DeleteObject(other);
}

TEST_F(DibPaletteTest, NoBitmapWithoutAScreenContext) {
  GlobalDib dib(InfoDib(24, 0, 4));
  // This first call succeeds with the same block, which pins the later failure on the missing
  // screen context. One 24-bit pixel takes 3 bytes, padded to 4.
  HBITMAP bitmap = CreateBitmapFromDib(dib.data(), 0, DIB_RGB_COLORS);
  EXPECT_NE(bitmap, 0);
  DeleteObject(bitmap);
  Ctx().faults.Inject(Fault::GetDC);
  EXPECT_EQ(CreateBitmapFromDib(dib.data(), 0, DIB_RGB_COLORS), 0);
}

}  // namespace
}  // namespace win16
