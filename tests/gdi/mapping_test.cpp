// The anisotropic mapping: a small logical grid stretched over a rectangle, for lines,
// polygons and rectangles; and MM_TEXT, which keeps one logical unit one pixel.
#include <string>

#include "gdi_fixture.h"

namespace win16 {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiMapping : public GdiFixture {
 protected:
  // At 24 bits the colours are stored exactly, so Picture can tell them apart without palette
  // matching.
  void SetUp() override { Start(16, 12, 24); }

  // A 5 x 5 logical grid over the device rectangle at (1, 1) of 10 x 10 pixels.
  HDC GridContext() {
    HDC dc = OpenScreen();
    // The mode must change before the extents are set, because MM_TEXT refuses them. SetMapMode
    // returns the previous mode, which also shows that a new context starts in MM_TEXT.
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SetViewportOrg(dc, 1, 1);
    SetViewportExt(dc, 10, 10);
    SetWindowOrg(dc, 0, 0);
    // With these extents a device coordinate is logical × 10 / 5 + 1, so logical 2 lands on 2 × 2
    // + 1 = 5.
    SetWindowExt(dc, 5, 5);
    return dc;
  }
};

TEST_F(GdiMapping, LinesAreStretchedAndStopBeforeTheirEndPoint) {
  HDC dc = GridContext();
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, 0, 2);
  LineTo(dc, 5, 2);  // device (1, 5) to (11, 5), the end excluded
  // Ten pixels, columns 1 to 10. The line is one pixel high although a logical unit spans two, so
  // the stock pen is not stretched.
  EXPECT_EQ(Picture(),
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            ".##########.....\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
}

TEST_F(GdiMapping, PolygonsAreFilledWithTheBrushAndOutlinedWithThePen) {
  HDC dc = GridContext();
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Width 0 asks for a one-pixel pen under any mapping; the test below uses width 1, which does
  // scale.
  HPEN red = CreatePen(PS_SOLID, 0, kRed);
  SelectObject(dc, red);
  const POINT triangle[] = {{0, 0}, {5, 0}, {0, 5}};  // device (1, 1), (11, 1), (1, 11)
  // Polygon draws the side from the last point back to the first itself. The closed outline
  // therefore paints its corners, including (11, 1), which a single LineTo ending there would
  // leave out.
  EXPECT_TRUE(Polygon(dc, triangle, 3));
  EXPECT_EQ(Picture(),
            "................\n"
            ".rrrrrrrrrrr....\n"
            ".r########r.....\n"
            ".r#######r......\n"
            ".r######r.......\n"
            ".r#####r........\n"
            ".r####r.........\n"
            ".r###r..........\n"
            ".r##r...........\n"
            ".r#r............\n"
            ".rr.............\n"
            ".r..............\n");
  // Selecting another pen releases the red one; an object still selected into a context cannot be
  // deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(red);
}

TEST_F(GdiMapping, RectanglesAndWidePensFollowTheMapping) {
  HDC dc = GridContext();
  HBRUSH white = CreateSolidBrush(kWhite);
  const RECT cell{1, 1, 2, 3};  // device (3, 3) to (5, 7)
  // The right and bottom edges are left out, so columns 3 and 4 and rows 3 to 6 are filled.
  FillRect(dc, &cell, white);
  // One logical unit is two pixels across: a square of two round each point of the line.
  HPEN wide = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(dc, wide);
  MoveTo(dc, 3, 4);
  // The line runs from device (7, 9) towards (11, 9) and stops at column 10. The square at each
  // point reaches one pixel left and up, which gives columns 6 to 10 and rows 8 and 9.
  LineTo(dc, 5, 4);
  EXPECT_EQ(Picture(),
            "................\n"
            "................\n"
            "................\n"
            "...##...........\n"
            "...##...........\n"
            "...##...........\n"
            "...##...........\n"
            "................\n"
            "......rrrrr.....\n"
            "......rrrrr.....\n"
            "................\n"
            "................\n");
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
  DeleteObject(white);
}

TEST_F(GdiMapping, TextModeKeepsOnePixelPerUnitAndRefusesExtents) {
  HDC dc = GridContext();
  EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ANISOTROPIC);
  // The answer is (1, 1) and not the grid's (5, 5), so entering MM_TEXT has reset the extents.
  EXPECT_EQ(SetWindowExt(dc, 7, 7), MAKELONG(1, 1)) << "extents are fixed in MM_TEXT";
  // An unknown mode returns 0 and leaves the current one in place, as the next line checks.
  EXPECT_EQ(SetMapMode(dc, 99), 0);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  // The grid's viewport origin outlives the change of mode. It has to go back to (0, 0) before
  // logical points match the screen points read below.
  EXPECT_EQ(SetViewportOrg(dc, 0, 0), MAKELONG(1, 1));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, 2, 3);
  LineTo(dc, 5, 3);
  EXPECT_EQ(ScreenColor(2, 3), kWhite);
  EXPECT_EQ(ScreenColor(4, 3), kWhite);
  EXPECT_EQ(ScreenColor(5, 3), kBlack);
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
  // The extent in force is still (1, 1): returning to the anisotropic mode does not bring back the
  // earlier 10 by 10.
  EXPECT_EQ(SetViewportExt(dc, 0, 4), MAKELONG(1, 1)) << "a zero extent is refused";
}

}  // namespace
}  // namespace win16
