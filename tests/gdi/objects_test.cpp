// Stock objects, selection, deletion and what GetObject and GetDeviceCaps report.
#include "gdi_fixture.h"

namespace win16 {
namespace {

class GdiObjects : public GdiFixture {
 protected:
  void SetUp() override { Start(64, 48, 8); }
};

TEST_F(GdiObjects, StockObjectsExistAndCannotBeDeleted) {
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                    WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
    HGDIOBJ object = GetStockObject(index);
    ASSERT_NE(object, 0) << "stock object " << index;
    // Asking again must give the same handle, since other tests compare selected objects with
    // GetStockObject by handle.
    EXPECT_EQ(GetStockObject(index), object) << "stock object " << index;
    EXPECT_FALSE(DeleteObject(object)) << "stock object " << index;
  }
  // Index 9 is the gap between NULL_PEN at 8 and the fonts, which start at 10; the next two lie
  // below and above the range.
  EXPECT_EQ(GetStockObject(9), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(200), 0);
}

TEST_F(GdiObjects, SelectObjectGivesBackWhatWasSelected) {
  HDC dc = CreateCompatibleDC(0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
  HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  // The first three calls show what a new context holds. Each kind has its own slot, so selecting
  // a pen or a font leaves the brush alone, and the later calls get back the test's own objects.
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), red);
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
  DeleteDC(dc);
}

TEST_F(GdiObjects, ObjectSelectedIntoAContextCannotBeDeletedUntilReleased) {
  HDC memory = CreateCompatibleDC(0);
  HDC screen = OpenScreen();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  SelectObject(screen, brush);
  SelectObject(memory, bitmap);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(bitmap));

  // Closing the context is what releases the brush, so the deletion refused above now succeeds.
  // DeleteDC does the same for the bitmap in the memory context.
  CloseDisplayDC(screen);
  EXPECT_TRUE(DeleteObject(brush));
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap)) << "deleted twice";
}

TEST_F(GdiObjects, StaleAndForeignHandlesAreRefused) {
  HDC dc = CreateCompatibleDC(0);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  ASSERT_TRUE(DeleteObject(brush));
  RECT rect{0, 0, 2, 2};
  EXPECT_EQ(SelectObject(dc, brush), 0);
  EXPECT_EQ(FillRect(dc, &rect, brush), 0);
  // For a live object, size 0 with a null buffer returns the size needed, so 0 here means the
  // handle was refused.
  EXPECT_EQ(GetObject(brush, 0, nullptr), 0);

  // A context's handle is not an object, nor an object's a context.
  EXPECT_EQ(SelectObject(dc, dc), 0);
  EXPECT_FALSE(DeleteObject(dc));
  HBRUSH other = CreateSolidBrush(RGB(1, 1, 1));
  EXPECT_EQ(SelectObject(other, other), 0);
  EXPECT_FALSE(DeleteDC(other));

  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // `other` is still a live brush, so the refusal comes from the deleted context.
  EXPECT_EQ(SelectObject(dc, other), 0);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
}

TEST_F(GdiObjects, BitmapsGoOnlyIntoOneMemoryContextAtATime) {
  HDC screen = OpenScreen();
  HDC first = CreateCompatibleDC(screen);
  HDC second = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  // A display context takes no bitmap, even one made to match it.
  EXPECT_EQ(SelectObject(screen, bitmap), 0);
  // Keeps the bitmap the context began with. Selecting it back later is what frees `bitmap` for
  // the second context.
  HGDIOBJ original = SelectObject(first, bitmap);
  EXPECT_NE(original, 0);
  EXPECT_EQ(SelectObject(second, bitmap), 0);
  EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is";
  EXPECT_EQ(SelectObject(first, original), bitmap);
  EXPECT_NE(SelectObject(second, bitmap), 0);
}

TEST_F(GdiObjects, PalettesAreSelectedWithSelectPaletteOnly) {
  HDC dc = CreateCompatibleDC(0);
  // Both handles are valid here; it is the kind of object that is refused.
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), 0);
}

TEST_F(GdiObjects, DisplayContextsAreNotDeletedLikeMemoryContexts) {
  HDC screen = OpenScreen();
  EXPECT_FALSE(DeleteDC(screen));
  // OpenScreen passes 0 as the window, so 0 is this open context's own value. A closed context
  // also answers 0, which is why the next part uses 42.
  EXPECT_EQ(DisplayDCWindow(screen), 0);
  // An empty visible list still gives a valid context; it only leaves nowhere to draw.
  HDC window = OpenDisplayDC(42, DisplayRegion{{0, 0}, {}});
  EXPECT_EQ(DisplayDCWindow(window), 42);
  CloseDisplayDC(window);
  EXPECT_EQ(DisplayDCWindow(window), 0);
  EXPECT_EQ(GetDeviceCaps(window, HORZRES), 0);
}

TEST_F(GdiObjects, InjectedFaultsRefuseContexts) {
  // The number is how many calls pass before the fault strikes: with 1 the first open works and
  // the second fails. Without a number, as for CreateCompatibleDC below, the very next call fails.
  Ctx().faults.Inject(Fault::GetDC, 1);
  EXPECT_NE(OpenScreen(), 0);
  EXPECT_EQ(OpenScreen(), 0);
  Ctx().faults.Inject(Fault::CreateCompatibleDC);
  EXPECT_EQ(CreateCompatibleDC(0), 0);
  Ctx().faults.ClearAll();
  EXPECT_NE(CreateCompatibleDC(0), 0);
}

TEST_F(GdiObjects, CompatibleBitmapSizes) {
  HDC screen = OpenScreen();
  BITMAP info{};
  // A zero in either dimension gives a 1 × 1 bitmap, so the height of 5 is dropped as well. A
  // negative size is refused instead.
  HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5);
  ASSERT_NE(empty, 0);
  ASSERT_EQ(GetObject(empty, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 5), 0);
  // At 8 bits a row of 32767 pixels rounds up to 32768 bytes, so the whole bitmap would need about
  // 1 GB.
  EXPECT_EQ(CreateCompatibleBitmap(screen, 32767, 32767), 0) << "beyond what memory may give";
  EXPECT_EQ(CreateCompatibleBitmap(0, 4, 4), 0);
}

TEST_F(GdiObjects, GetObjectCopiesNoMoreThanAsked) {
  HDC screen = OpenScreen();
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 3);
  // A null buffer with size 0 asks how many bytes the full description takes.
  EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  BITMAP info{};
  info.bmHeight = 77;
  // Four bytes hold just bmType and bmWidth, two 16-bit fields, so the 77 placed in bmHeight must
  // survive.
  EXPECT_EQ(GetObject(bitmap, 4, &info), 4);
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 77);
  WORD count = 0;
  // For a palette GetObject gives the number of entries as one WORD, not the entries themselves.
  EXPECT_EQ(GetObject(GetStockObject(DEFAULT_PALETTE), sizeof count, &count), 2);
  EXPECT_EQ(count, 20);
}

struct DepthCase {
  int bitsPerPixel;
  // Rows are rounded up to an even number of bytes: 13 pixels take 6.5 bytes at 4 bits and become
  // 8, 13 become 14 at 8 bits, 39 become 40 at 24 bits, and 52 stays at 32 bits.
  int widthBytes;  // of a 13-pixel row
  // -1 at 24 and 32 bits, where the colours are not counted.
  int numColors;
  // Not a sign of a settable palette: the 4-bit case reports 16 here and is still not palettized.
  int sizePalette;
  int numReserved;
  bool palettized;
};

class GdiDepths : public GdiFixture, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(GdiDepths, DescribeTheScreensFormat) {
  const DepthCase& depth = GetParam();
  Start(320, 200, depth.bitsPerPixel);
  HDC screen = OpenScreen();
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 320);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 200);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), depth.bitsPerPixel);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), depth.numColors);
  EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), depth.sizePalette);
  EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), depth.numReserved);
  // RASTERCAPS is a set of flags, so only the palette bit is picked out and compared.
  EXPECT_EQ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0, depth.palettized);

  HDC memory = CreateCompatibleDC(screen);
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), depth.bitsPerPixel);
  BITMAP info{};
  // The memory context still holds its first bitmap, yet a bitmap made from it must have the
  // screen's depth, not one bit a pixel.
  ASSERT_EQ(GetObject(CreateCompatibleBitmap(memory, 13, 7), sizeof info, &info),
            static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmType, 0);
  EXPECT_EQ(info.bmWidth, 13);
  EXPECT_EQ(info.bmHeight, 7);
  EXPECT_EQ(info.bmWidthBytes, depth.widthBytes);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, depth.bitsPerPixel);
}

// The last argument names each case by its depth, such as 8Bits. The names must stay unique, so a
// second case of the same depth would need a different naming rule.
INSTANTIATE_TEST_SUITE_P(
    Depths, GdiDepths,
    ::testing::Values(DepthCase{4, 8, 16, 16, 0, false}, DepthCase{8, 14, 20, 256, 20, true},
                      DepthCase{24, 40, -1, 0, 0, false}, DepthCase{32, 52, -1, 0, 0, false}),
    [](const auto& depth) { return std::to_string(depth.param.bitsPerPixel) + "Bits"; });

}  // namespace
}  // namespace win16
