// Text: crisp glyphs, sane metrics, TextOut's background, and DrawText's layout.
#include <algorithm>
#include <climits>
#include <string>

#include "gdi_fixture.h"

namespace win16 {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

HFONT DialogFont(int weight = FW_BOLD) {
  return CreateFont(-11, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
}

class GdiText : public GdiFixture {
 protected:
  void SetUp() override { StartWhite(24); }

  // Text starts out transparent on white, so any other colour on the screen comes from the drawing
  // under test.
  void StartWhite(int bitsPerPixel) {
    Start(160, 60, bitsPerPixel);
    dc_ = OpenScreen();
    Clear();
    SetBkMode(dc_, TRANSPARENT);
  }
  void Clear() {
    RECT all{0, 0, 160, 60};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  std::vector<BYTE> Pixels() { return {Screen().pixels.begin(), Screen().pixels.end()}; }
  TEXTMETRIC Metrics() {
    TEXTMETRIC metrics{};
    EXPECT_TRUE(GetTextMetrics(dc_, &metrics));
    return metrics;
  }
  // A length of -1 measures up to the terminating null. The extent packs the width in the low word
  // and the height in the high word.
  int Width(const char* text) { return LOWORD(GetTextExtent(dc_, text, -1)); }
  // The smallest box holding every pixel that is not white.
  RECT Ink() {
    // Starts inside out, so the first inked pixel sets all four sides; on a blank screen left
    // stays above right. Right and bottom are one past the last inked pixel.
    RECT box{SHRT_MAX, SHRT_MAX, SHRT_MIN, SHRT_MIN};
    for (int y = 0; y < Screen().height; ++y) {
      for (int x = 0; x < Screen().width; ++x) {
        if (ScreenColor(x, y) == kWhite) continue;
        box.left = std::min<SHORT>(box.left, x);
        box.top = std::min<SHORT>(box.top, y);
        box.right = std::max<SHORT>(box.right, x + 1);
        box.bottom = std::max<SHORT>(box.bottom, y + 1);
      }
    }
    return box;
  }

  HDC dc_ = 0;
};

class GdiTextDepths : public GdiText, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { StartWhite(GetParam()); }
};

TEST_P(GdiTextDepths, GlyphsHaveNoGreyPixels) {
  for (HFONT font :
       {DialogFont(), DialogFont(FW_NORMAL), static_cast<HFONT>(GetStockObject(SYSTEM_FONT))}) {
    Clear();
    SelectObject(dc_, font);
    ASSERT_TRUE(TextOut(dc_, 2, 2, "Quorvellandine 0123 &gjy @%", -1));
    int black = CountScreen(kBlack);
    // More than 100 black pixels proves that text was drawn; black and white together must then be
    // the whole screen, which leaves no pixel for a blended shade.
    EXPECT_GT(black, 100);
    EXPECT_EQ(black + CountScreen(kWhite), 160 * 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, GdiTextDepths, ::testing::Values(8, 24));

// A negative height is that of the characters without internal leading, a positive one that of the
// whole cell, and 0 leaves the size to the font mapper.
struct FontCase {
  const char* name;
  int height;
  int weight;
};

TEST_F(GdiText, MetricsAreConsistent) {
  for (const FontCase& c :
       {FontCase{"dialog bold", -11, FW_BOLD}, FontCase{"dialog", -11, 400},
        FontCase{"cell 16", 16, 400}, FontCase{"large", -24, 400}, FontCase{"default", 0, 400}}) {
    SelectObject(dc_, CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, 0, 0, 0, 0, 0, "Helv"));
    TEXTMETRIC metrics = Metrics();
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent) << c.name;
    if (c.height < 0) {
      EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, -c.height) << c.name;
    } else if (c.height > 0) {
      EXPECT_EQ(metrics.tmHeight, c.height) << c.name;
    }
    EXPECT_GE(metrics.tmInternalLeading, 0) << c.name;
    EXPECT_GE(metrics.tmExternalLeading, 0) << c.name;
    EXPECT_GT(metrics.tmDescent, 0) << c.name;
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth) << c.name;
    int alphabet = Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The mean width of the 52 letters, rounded to nearest by adding half of 52: 364 gives 7, and
    // 390 gives 8.
    EXPECT_EQ(metrics.tmAveCharWidth, (alphabet + 26) / 52) << c.name;
    EXPECT_EQ(HIWORD(GetTextExtent(dc_, "", 0)), metrics.tmHeight) << c.name;
    EXPECT_EQ(LOWORD(GetTextExtent(dc_, "", 0)), 0) << c.name;
    EXPECT_LT(Width("iiii"), Width("WWWW")) << c.name;
    // Widths add up only if no pair, such as b and c, is drawn closer together.
    EXPECT_EQ(Width("ab"), Width("abcd") - Width("cd")) << c.name << ": no kerning";
  }
}

TEST_F(GdiText, DialogFontAndSystemFont) {
  SelectObject(dc_, DialogFont());
  TEXTMETRIC dialog = Metrics();
  EXPECT_EQ(dialog.tmHeight, 13);
  EXPECT_EQ(dialog.tmAveCharWidth, 7);
  int boldWidth = Width("Quorvellandine");
  SelectObject(dc_, DialogFont(FW_NORMAL));
  EXPECT_LT(Width("Quorvellandine"), boldWidth) << "FW_BOLD takes the bold face";

  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC system = Metrics();
  EXPECT_EQ(system.tmHeight, 16);
  EXPECT_EQ(system.tmAveCharWidth, 9);
}

TEST_F(GdiText, OpaqueBackgroundFillsTheTextCell) {
  SelectObject(dc_, DialogFont());
  SetBkColor(dc_, kRed);
  TextOut(dc_, 3, 4, "Mix", 3);
  EXPECT_EQ(CountScreen(kRed), 0) << "transparent";
  SetBkMode(dc_, OPAQUE);
  TextOut(dc_, 3, 4, "Mix", 3);
  // Ink counts red as well as black, so the box is the whole text cell, not just the glyphs.
  RECT ink = Ink();
  EXPECT_EQ(ink.left, 3);
  EXPECT_EQ(ink.top, 4);
  EXPECT_EQ(ink.right, 3 + Width("Mix"));
  EXPECT_EQ(ink.bottom, 4 + Metrics().tmHeight);
}

TEST_F(GdiText, StaleFontsAndContextsAreRefused) {
  HFONT font = DialogFont();
  DeleteObject(font);
  EXPECT_EQ(SelectObject(dc_, font), 0);
  // dc_ keeps its old value, and each call below must report failure with its own zero result.
  CloseDisplayDC(dc_);
  TEXTMETRIC metrics{};
  EXPECT_FALSE(TextOut(dc_, 0, 0, "x", 1));
  EXPECT_FALSE(GetTextMetrics(dc_, &metrics));
  EXPECT_EQ(GetTextExtent(dc_, "x", 1), 0u);
  RECT rect{0, 0, 10, 10};
  EXPECT_EQ(DrawText(dc_, "x", 1, &rect, DT_LEFT), 0);
}

TEST_F(GdiText, DrawTextMeasuresLinesAndWordBreaks) {
  SelectObject(dc_, DialogFont());
  int height = Metrics().tmHeight;
  struct Case {
    const char* text;
    UINT format;
    int width;  // of the rectangle given
    int lines;
    int widest;  // -1: the width of the whole text
  };
  // One pixel more or less than these two words decides the wrap: with twoWords + 1 the four words
  // take two lines, with twoWords - 1 they take four.
  int twoWords = Width("one two");
  int oneWord = std::max(Width("one"), Width("two"));
  int letter = std::max({Width("a"), Width("b"), Width("c"), Width("d")});
  for (const Case& c :
       {Case{"one two three", DT_SINGLELINE, 5, 1, -1},
        Case{"a\nb\r\nc\rd", DT_LEFT, 100, 4, letter}, Case{"a\nb", DT_SINGLELINE, 100, 1, -1},
        Case{"one two one two", DT_WORDBREAK, twoWords + 1, 2, twoWords},
        Case{"one two  one   two", DT_WORDBREAK, twoWords - 1, 4, oneWord},
        Case{"unbreakable word", DT_WORDBREAK, 10, 2, Width("unbreakable")},
        Case{"&File", DT_LEFT, 100, 1, Width("File")}, Case{"A&&B", DT_LEFT, 100, 1, Width("A&B")},
        Case{"A&&B", DT_NOPREFIX, 100, 1, Width("A&&B")}}) {
    // The bottom of 30 leaves less than one line and must not matter, since DT_CALCRECT measures
    // instead of drawing and rewrites right and bottom.
    RECT rect{10, 20, static_cast<SHORT>(10 + c.width), 30};
    int result = DrawText(dc_, c.text, -1, &rect, c.format | DT_CALCRECT);
    EXPECT_EQ(result, c.lines * height) << c.text;
    EXPECT_EQ(rect.left, 10) << c.text;
    EXPECT_EQ(rect.top, 20) << c.text;
    EXPECT_EQ(rect.bottom, 20 + c.lines * height) << c.text;
    // A word wider than the rectangle is not split, so "unbreakable" widens the result beyond the
    // 10 given; an ampersand prefix takes no width.
    EXPECT_EQ(rect.right, 10 + (c.widest < 0 ? Width(c.text) : c.widest)) << c.text;
  }
  EXPECT_EQ(CountScreen(kWhite), 160 * 60) << "measuring draws nothing";
}

TEST_F(GdiText, DrawTextAlignsLikeTextOutAtTheComputedPlace) {
  SelectObject(dc_, DialogFont());
  int height = Metrics().tmHeight;
  int width = Width("Okay");
  struct Case {
    UINT format;
    int x;
    int y;
  };
  RECT box{10, 10, 110, 50};
  // TextOut at a hand-computed corner is the reference. The box is 100 by 40, so centred text
  // leaves half of 100 - width on the left and half of 40 - height above.
  for (const Case& c : {Case{DT_LEFT, 10, 10}, Case{DT_RIGHT, 110 - width, 10},
                        Case{DT_CENTER, 10 + (100 - width) / 2, 10},
                        Case{DT_CENTER | DT_VCENTER | DT_SINGLELINE, 10 + (100 - width) / 2,
                             10 + (40 - height) / 2}}) {
    Clear();
    TextOut(dc_, c.x, c.y, "Okay", 4);
    std::vector<BYTE> expected = Pixels();
    Clear();
    RECT rect = box;
    DrawText(dc_, "Okay", -1, &rect, c.format);
    EXPECT_TRUE(Pixels() == expected) << "format " << c.format;
  }
}

TEST_F(GdiText, MnemonicPrefixUnderlinesOneCharacter) {
  SelectObject(dc_, DialogFont());
  RECT rect{4, 4, 150, 40};
  // Without prefix handling this is the same word in the same place, so comparing against it
  // leaves the underline alone.
  DrawText(dc_, "File", -1, &rect, DT_NOPREFIX);
  std::vector<BYTE> plain = Pixels();
  Clear();
  DrawText(dc_, "&File", -1, &rect, DT_LEFT);
  // Only the underline differs: one row, as wide as the 'F'.
  RECT underline{SHRT_MAX, SHRT_MAX, SHRT_MIN, SHRT_MIN};
  int changed = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 160; ++x) {
      // Three bytes a pixel and no padding, as 480 bytes a row is already a multiple of 4.
      // Comparing the first byte is enough, since the pixels are black or white.
      std::size_t at = (static_cast<std::size_t>(y) * 160 + x) * 3;
      if (plain[at] == Pixels()[at]) continue;
      ++changed;
      underline = {std::min<SHORT>(underline.left, x), std::min<SHORT>(underline.top, y),
                   std::max<SHORT>(underline.right, x + 1),
                   std::max<SHORT>(underline.bottom, y + 1)};
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(underline.bottom - underline.top, 1);
  EXPECT_EQ(underline.left, 4);
  EXPECT_LE(underline.right, 4 + Width("F"));
  // 4 + tmAscent - 1 is the last row above the baseline.
  EXPECT_GT(underline.top, 4 + Metrics().tmAscent - 1) << "below the baseline";

  Clear();
  DrawText(dc_, "A&&B", -1, &rect, DT_LEFT);
  std::vector<BYTE> doubled = Pixels();
  Clear();
  DrawText(dc_, "A&B", -1, &rect, DT_NOPREFIX);
  EXPECT_TRUE(Pixels() == doubled);
}

TEST_F(GdiText, DrawTextClipsToItsRectangleUnlessAskedNotTo) {
  SelectObject(dc_, DialogFont());
  // Only 6 pixels high, less than the font's 13-pixel line, and 20 wide, so the text overflows
  // both ways and both edges are tested.
  RECT rect{10, 10, 30, 16};
  DrawText(dc_, "Wide enough to overflow", -1, &rect, DT_LEFT);
  RECT ink = Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 30);
  EXPECT_LE(ink.bottom, 16);
  Clear();
  DrawText(dc_, "Wide enough to overflow", -1, &rect, DT_LEFT | DT_NOCLIP);
  ink = Ink();
  // The same text in the same rectangle now passes both edges, so the limits above came from
  // clipping.
  EXPECT_GT(ink.right, 30);
  EXPECT_GT(ink.bottom, 16);
}

}  // namespace
}  // namespace win16
