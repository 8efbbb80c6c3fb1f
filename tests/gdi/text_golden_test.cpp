// What the fonts look like: a sample of every face and size the dialogs use, at 8 bits.
#include "gdi_fixture.h"
#include "host/png_image.h"
#include "support/golden.h"

namespace win16 {
namespace {

class GdiTextLook : public GdiFixture {};

TEST_F(GdiTextLook, DialogAndSystemFonts) {
  Start(360, 150, 8);
  HDC dc = OpenScreen();
  RECT all{0, 0, 360, 150};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  // A negative height asks for characters 11 pixels high, internal leading not counted.
  HFONT bold = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  HFONT normal = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");

  SelectObject(dc, bold);
  TextOut(dc, 8, 8, "Quorvellandine: 0123456789 ()[]{}!?&%", -1);
  // 192 pixels hold only part of the sentence, so the sample shows a word break, and the ampersand
  // an underlined S.
  RECT wrapped{8, 28, 200, 80};
  DrawText(dc, "&Seconds between pictures, in a line long enough to wrap", -1, &wrapped,
           DT_WORDBREAK);
  RECT button{220, 30, 300, 53};
  FrameRect(dc, &button, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Centring both ways needs DT_SINGLELINE: DT_VCENTER has no effect on wrapped text.
  DrawText(dc, "OK", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT focus{224, 34, 296, 49};
  DrawFocusRect(dc, &focus);

  SelectObject(dc, normal);
  TextOut(dc, 8, 90, "Regular: The quick brown fox jumps over the lazy dog", -1);

  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // White on dark blue in opaque mode shows the text cell's background as well as the glyphs.
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 128));
  TextOut(dc, 8, 115, "System font: Brindlemark", -1);

  // The whole screen is compared, the fills and frames as well as the text.
  EXPECT_TRUE(MatchesGolden(ToRgbImage(Screen()), "gdi_text_sample", kTextTolerance));
}

}  // namespace
}  // namespace win16
