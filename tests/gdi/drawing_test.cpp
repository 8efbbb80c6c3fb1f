// Fills, frames, lines, pixels and block transfers, with the clipping of both sides.
#include <string>

#include "gdi_fixture.h"

namespace win16 {
namespace {

// Picture() shows these four as '.', '#', 'r' and 'b', one character per pixel and a line break
// after each row.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class GdiDrawing : public GdiFixture {
 protected:
  // At 24 bits colours are stored exactly, so the tests can compare them without any matching to a
  // palette.
  void SetUp() override { Start(16, 12, 24); }

  // Takes the rectangle by value so that callers can pass a braced list and still have an address
  // for FillRect.
  void Fill(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  }
};

TEST_F(GdiDrawing, FillRectStaysInsideTheVisibleRectanglesAndPresentsWhatChanged) {
  // Origin at (2, 1); two visible pieces, one of them partly off the screen.
  HDC dc = OpenScreen({2, 1}, {RECT{2, 1, 6, 4}, RECT{12, 8, 20, 20}});
  // From origin (2, 1) this rectangle covers the whole screen, so the picture shows the effect of
  // clipping alone.
  Fill(dc, {-5, -5, 100, 100}, kWhite);
  EXPECT_EQ(Picture(),
            "................\n"
            "..####..........\n"
            "..####..........\n"
            "..####..........\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "............####\n"
            "............####\n"
            "............####\n"
            "............####\n");
  ASSERT_FALSE(Host().presented.empty());
  // One rectangle encloses both pieces, from the corner (2, 1) of the first to the end of the
  // second, which is cut from (20, 20) to the screen's (16, 12).
  const RECT& shown = Host().presented.back();
  EXPECT_EQ(shown.left, 2);
  EXPECT_EQ(shown.top, 1);
  EXPECT_EQ(shown.right, 16);
  EXPECT_EQ(shown.bottom, 12);
}

TEST_F(GdiDrawing, NothingDrawnOutsideAnyVisibleRectangleIsPresented) {
  HDC dc = OpenScreen({0, 0}, {RECT{0, 0, 4, 4}});
  Fill(dc, {8, 8, 12, 12}, kWhite);
  EXPECT_EQ(CountScreen(kWhite), 0);
  EXPECT_TRUE(Host().presented.empty());
}

// Right and bottom edges are exclusive: Rectangle from 8 to 13 fills columns 8 to 12. With the
// null pen the shape also loses the column and row that the border would take, so 8 to 12 leaves
// columns 8 to 10.
TEST_F(GdiDrawing, FramesRectanglesAndLines) {
  HDC dc = OpenScreen();
  HBRUSH white = CreateSolidBrush(kWhite);
  RECT frame{1, 1, 6, 4};
  FrameRect(dc, &frame, white);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(dc, red);
  SelectObject(dc, CreateSolidBrush(kBlue));
  Rectangle(dc, 8, 1, 13, 5);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 8, 7, 12, 10);
  SelectObject(dc, red);
  MoveTo(dc, 1, 7);
  LineTo(dc, 5, 7);  // the end point is not drawn
  // Goes on from (5, 7), the end of the line before, and so draws the corner pixel which that line
  // left out.
  LineTo(dc, 5, 10);
  SelectObject(dc, CreatePen(PS_DOT, 1, kWhite));
  // In opaque mode the gaps between the dots would be painted in the background colour.
  SetBkMode(dc, TRANSPARENT);
  MoveTo(dc, 0, 11);
  LineTo(dc, 7, 11);
  EXPECT_EQ(Picture(),
            "................\n"
            ".#####..rrrrr...\n"
            ".#...#..rbbbr...\n"
            ".#####..rbbbr...\n"
            "........rrrrr...\n"
            "................\n"
            "................\n"
            ".rrrrr..bbb.....\n"
            ".....r..bbb.....\n"
            ".....r..........\n"
            "................\n"
            "#.#.#.#.........\n");
}

TEST_F(GdiDrawing, MoveToGivesThePreviousPosition) {
  HDC dc = OpenScreen();
  MoveTo(dc, 3, -4);
  DWORD previous = MoveTo(dc, 0, 0);
  // The position comes back as two unsigned words, x in the low one. Without the cast, -4 would
  // read as 65532.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(previous)), 3);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(previous)), -4);
}

TEST_F(GdiDrawing, InvertingTwiceRestoresAndTheFocusRectangleIsDotted) {
  HDC dc = OpenScreen();
  RECT rect{1, 1, 7, 4};
  InvertRect(dc, &rect);
  // The rectangle is 6 wide and 3 high, hence 18 pixels.
  EXPECT_EQ(CountScreen(kWhite), 18);
  InvertRect(dc, &rect);
  EXPECT_EQ(CountScreen(kWhite), 0);

  // The dots invert what lies beneath, so drawing the same rectangle again removes it. They fall
  // on border pixels where x + y is even, such as (1, 1) and (6, 2).
  DrawFocusRect(dc, &rect);
  std::string dotted = Picture();
  // A line of the picture is 16 characters and a line break, so this takes the first four rows.
  EXPECT_EQ(dotted.substr(0, 4 * 17),
            "................\n"
            ".#.#.#..........\n"
            "......#.........\n"
            ".#.#.#..........\n");
  DrawFocusRect(dc, &rect);
  EXPECT_EQ(CountScreen(kWhite), 0);
}

// On a display of scale 2 the frame is two pixels wide, dotted in squares of two.
TEST_F(GdiDrawing, TheFocusRectangleFollowsTheScale) {
  Start(16, 12, 24, 2);
  HDC dc = OpenScreen();
  RECT rect{2, 2, 12, 10};
  DrawFocusRect(dc, &rect);
  EXPECT_EQ(Picture(),
            "................\n"
            "................\n"
            "..##..##..##....\n"
            "..##..##..##....\n"
            "................\n"
            "................\n"
            "..##......##....\n"
            "..##......##....\n"
            "....##..##......\n"
            "....##..##......\n"
            "................\n"
            "................\n");
  DrawFocusRect(dc, &rect);
  EXPECT_EQ(CountScreen(kWhite), 0);
}

TEST_F(GdiDrawing, PatBltOperations) {
  HDC dc = OpenScreen();
  SelectObject(dc, CreateSolidBrush(kRed));
  struct Case {
    DWORD rop;
    COLORREF before;
    COLORREF after;
  };
  // The last case combines white with the red brush by exclusive or: red cancels out, and green
  // and blue stay.
  for (const Case& c : {Case{WHITENESS, kBlack, kWhite}, Case{BLACKNESS, kWhite, kBlack},
                        Case{DSTINVERT, kBlack, kWhite}, Case{PATCOPY, kBlack, kRed},
                        Case{PATINVERT, kWhite, RGB(0, 255, 255)}}) {
    // Resets the whole screen, so each operation starts from its own colour and leaves no trace
    // for the next.
    Fill(dc, {0, 0, 16, 12}, c.before);
    // A negative width reaches left from x.
    EXPECT_TRUE(PatBlt(dc, 4, 2, -3, 2, c.rop));
    // Width -3 from x 4 covers columns 1 to 3, and height 2 rows 2 and 3. The first two probes are
    // opposite corners inside; the other two lie just outside, to the right and below.
    EXPECT_EQ(ScreenColor(1, 2), c.after) << std::hex << c.rop;
    EXPECT_EQ(ScreenColor(3, 3), c.after) << std::hex << c.rop;
    EXPECT_EQ(ScreenColor(4, 2), c.before) << std::hex << c.rop;
    EXPECT_EQ(ScreenColor(1, 4), c.before) << std::hex << c.rop;
  }
  EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, 0x00AA0029)) << "an operation it does not know";
}

// Coordinates are relative to the origin (4, 4): logical (1, 1) is screen (5, 5), while (5, 5)
// would be (9, 9), beyond the visible part. The refused call must also leave the screen unchanged.
TEST_F(GdiDrawing, PixelsOutsideTheContextAreInvalid) {
  HDC dc = OpenScreen({4, 4}, {RECT{4, 4, 8, 8}});
  EXPECT_EQ(SetPixel(dc, 1, 1, kRed), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 1), kRed);
  EXPECT_EQ(ScreenColor(5, 5), kRed);
  EXPECT_EQ(SetPixel(dc, 5, 5, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(CountScreen(kRed), 1);
}

// A 4 × 3 bitmap whose pixel (x, y) has the colour RGB(x, y, 1), to tell every pixel apart.
HBITMAP NumberedBitmap(HDC compatible, HDC& memory) {
  memory = CreateCompatibleDC(compatible);
  // Made from the given context, because a new memory context holds a monochrome bitmap and would
  // pass that format on.
  HBITMAP bitmap = CreateCompatibleBitmap(compatible, 4, 3);
  SelectObject(memory, bitmap);
  for (int y = 0; y < 3; ++y) {
    // Blue 1 keeps even pixel (0, 0) apart from the black screen.
    for (int x = 0; x < 4; ++x) SetPixel(memory, x, y, RGB(x, y, 1));
  }
  return bitmap;
}

TEST_F(GdiDrawing, BitBltClipsToTheSourceBitmapAndTheDestinationsVisibleRectangles) {
  HDC screen = OpenScreen({0, 0}, {RECT{0, 0, 16, 12}});
  HDC memory;
  NumberedBitmap(screen, memory);
  // Starting one pixel before the bitmap and running past it on both axes.
  ASSERT_TRUE(BitBlt(screen, 5, 5, 10, 10, memory, -1, -1, SRCCOPY));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Source -1 falls on screen 5, so bitmap pixel 0 lands at 6. Four columns and three rows
      // then reach to 9 and 8, and the rest of the 10 by 10 area stays as it was.
      bool fromBitmap = x >= 6 && x < 10 && y >= 6 && y < 9;
      COLORREF expected = fromBitmap ? RGB(x - 6, y - 6, 1) : kBlack;
      EXPECT_EQ(ScreenColor(x, y), expected) << x << "," << y;
    }
  }

  // At a negative position, into a context that shows only part of the screen.
  Fill(screen, {0, 0, 16, 12}, kBlack);
  HDC part = OpenScreen({2, 2}, {RECT{2, 2, 4, 4}});
  ASSERT_TRUE(BitBlt(part, -1, -1, 4, 3, memory, 0, 0, SRCCOPY));
  // The target (-1, -1) is screen (1, 1), outside the visible part, so the first pixel shown at
  // (2, 2) is bitmap pixel (1, 1).
  EXPECT_EQ(ScreenColor(2, 2), RGB(1, 1, 1));
  EXPECT_EQ(ScreenColor(3, 3), RGB(2, 2, 1));
  EXPECT_EQ(CountScreen(kBlack), 16 * 12 - 4);
}

TEST_F(GdiDrawing, BitBltFromTheScreenAndWithinIt) {
  HDC screen = OpenScreen();
  // Red equals the column, so each pixel tells where it was copied from.
  for (int x = 0; x < 16; ++x) SetPixel(screen, x, 0, RGB(x, 0, 0));
  // Screen to memory and back, one row lower.
  HDC memory = CreateCompatibleDC(screen);
  SelectObject(memory, CreateCompatibleBitmap(screen, 16, 1));
  ASSERT_TRUE(BitBlt(memory, 0, 0, 16, 1, screen, 0, 0, SRCCOPY));
  ASSERT_TRUE(BitBlt(screen, 0, 1, 16, 1, memory, 0, 0, SRCCOPY));
  // Within the screen, source and destination overlapping: a shift right by 3.
  ASSERT_TRUE(BitBlt(screen, 3, 0, 13, 1, screen, 0, 0, SRCCOPY));
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(ScreenColor(x, 1), RGB(x, 0, 0));
    // Copying from left to right in place would read pixels already overwritten: x 6 would get 0
    // from x 3 instead of 3.
    EXPECT_EQ(ScreenColor(x, 0), RGB(x < 3 ? x : x - 3, 0, 0));
  }
}

// The deleted context is tried as the source and then as the destination.
TEST_F(GdiDrawing, BitBltRefusesStaleContexts) {
  HDC screen = OpenScreen();
  HDC memory = CreateCompatibleDC(screen);
  DeleteDC(memory);
  EXPECT_FALSE(BitBlt(screen, 0, 0, 4, 4, memory, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(memory, 0, 0, 4, 4, screen, 0, 0, SRCCOPY));
}

TEST_F(GdiDrawing, PaletteIndexColoursComeFromTheSelectedPaletteOnADirectScreen) {
  HDC screen = OpenScreen();
  // Entry 10 of the default palette is the first static colour of the top end, 255,251,240.
  EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(10)), RGB(255, 251, 240));
  EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(500)), kBlack) << "past the end: entry 0";
}

// The screen depth varies within these tests, so they call Start themselves.
class GdiIndexedDrawing : public GdiFixture {};

TEST_F(GdiIndexedDrawing, PlainColoursGoToTheNearestStaticColour) {
  struct Case {
    int bitsPerPixel;
    COLORREF asked;
    COLORREF shown;
    BYTE index;
  };
  // At 8 bits the static colours sit at both ends of the 256 entries, at 4 bits in entries 0 to
  // 15, so white is 255 in one case and 15 in the other.
  for (const Case& c :
       {Case{8, RGB(200, 200, 200), RGB(192, 192, 192), 7},
        Case{8, RGB(255, 250, 238), RGB(255, 251, 240), 246},
        Case{8, RGB(0, 0, 250), RGB(0, 0, 255), 252}, Case{8, kWhite, kWhite, 255},
        Case{4, RGB(200, 200, 200), RGB(192, 192, 192), 7},
        Case{4, RGB(100, 100, 100), RGB(128, 128, 128), 8}, Case{4, kWhite, kWhite, 15}}) {
    Start(4, 4, c.bitsPerPixel);
    HDC screen = OpenScreen();
    EXPECT_EQ(SetPixel(screen, 1, 1, c.asked), c.shown);
    // Checks the stored index as well as the colour; a pixel takes a whole byte here even at 4
    // bits.
    EXPECT_EQ(Screen().Row(1)[1], c.index) << c.bitsPerPixel << " bits, " << std::hex << c.asked;
  }
}

TEST_F(GdiIndexedDrawing, InvertingIndexedPixelsGivesTheComplementaryStaticColour) {
  Start(4, 4, 8);
  HDC screen = OpenScreen();
  RECT all{0, 0, 4, 4};
  // Inversion works on the stored index and not on the colour: black at 0 becomes 255, white. In
  // the same way 249 becomes 255 - 249 = 6.
  InvertRect(screen, &all);
  EXPECT_EQ(ScreenColor(0, 0), kWhite);
  // Red sits at 249, so its inverse is entry 6, dark cyan, as on the platform.
  SetPixel(screen, 1, 1, kRed);
  InvertRect(screen, &all);
  EXPECT_EQ(ScreenColor(1, 1), RGB(0, 128, 128));
}

}  // namespace
}  // namespace win16
