// What windows hear when a realisation changes the system palette, and which window's
// palette is realised in the foreground.
#include <gtest/gtest.h>

#include "palette_support.h"
#include "support/platform_fixture.h"

namespace win16 {
namespace {

// A window procedure gets no pointer to the test, so messages go into this one list, which the
// fixture empties for each test.
std::vector<std::pair<HWND, HWND>> heard;  // (window, changer) of each WM_PALETTECHANGED

LRESULT Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PALETTECHANGED) heard.emplace_back(window, wParam);
  return DefWindowProc(window, message, wParam, lParam);
}

class PaletteMessages : public PlatformTest {
 protected:
  PaletteMessages() {
    heard.clear();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = Recorder;
    windowClass.hInstance = platform().instance();
    windowClass.lpszClassName = "PaletteRecorder";
    RegisterClass(&windowClass);
    first_ = MakeWindow(0);
    second_ = MakeWindow(100);
    SetActiveWindow(first_);
    // Creating and activating the windows may itself send palette messages; dropping them here
    // lets a test count only its own.
    heard.clear();
  }
  HWND MakeWindow(int x) {
    return CreateWindow("PaletteRecorder", "", WS_POPUP | WS_VISIBLE, x, 0, 100, 100, 0, 0,
                        platform().instance(), nullptr);
  }
  // Selects `palette` (as a foreground palette) into a context of `window` and realises it.
  UINT RealizeIn(HWND window, HPALETTE palette) {
    HDC dc = GetDC(window);
    SelectPalette(dc, palette, FALSE);
    UINT mapped = RealizePalette(dc);
    ReleaseDC(window, dc);
    return mapped;
  }

  HWND first_ = 0;
  HWND second_ = 0;
};

TEST_F(PaletteMessages, EveryTopLevelWindowHearsOfAChangeAndWhoMadeIt) {
  HPALETTE palette = MakePalette({RGB(1, 2, 3), RGB(4, 5, 6)});
  EXPECT_EQ(RealizeIn(first_, palette), 2);
  // One message for each of the two windows: the one that realised the palette hears too.
  EXPECT_EQ(heard.size(), 2u);
  for (const auto& [window, changer] : heard) {
    EXPECT_TRUE(window == first_ || window == second_);
    EXPECT_EQ(changer, first_);
  }
  heard.clear();
  // Both colours still sit where the first call put them, so no entry maps anew.
  EXPECT_EQ(RealizeIn(first_, palette), 0);
  EXPECT_TRUE(heard.empty()) << "nothing changed, nobody hears";
}

TEST_F(PaletteMessages, OnlyTheActiveWindowsPaletteTakesEntriesFromOthers) {
  // 236 is the 256 system entries less the 20 static ones, so no free entry is left.
  ASSERT_EQ(RealizeIn(first_, MakePalette(DistinctColors(236))), 236);
  heard.clear();
  HPALETTE other = MakePalette({RGB(250, 1, 250)});
  // RealizeIn asks for the foreground, but second_ is not active, so it is served as a background
  // palette; its one entry still counts as mapped.
  EXPECT_EQ(RealizeIn(second_, other), 1) << "mapped to the nearest colour in use";
  EXPECT_TRUE(heard.empty()) << "an inactive window's palette changes nothing";

  SetActiveWindow(second_);
  heard.clear();
  RealizeIn(second_, other);
  ASSERT_FALSE(heard.empty()) << "the active window's palette takes an entry";
  EXPECT_EQ(heard.front().second, second_);
}

}  // namespace
}  // namespace win16
