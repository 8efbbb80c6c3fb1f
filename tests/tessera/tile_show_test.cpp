// Tessera's saver window in the process: what its end gives back, and its colours when another
// palette has taken the system palette.
#include <gtest/gtest.h>

#include <vector>

#include "frame/saver_main.h"
#include "frame/saver_window.h"
#include "gdi/gdi_state.h"
#include "support/platform_fixture.h"
#include "tile_show.h"
#include "user/user_state.h"

namespace win16 {
namespace {

// On a screen of 4 x 3 cells, whose tiles fill it in six seconds at the default pace.
class TileShowTest : public PlatformTest {
 protected:
  TileShowTest() {
    Restart({.screen = {160, 120, 8}});
    InstanceHandle = platform().instance();
  }
  void Run(std::string_view script) {
    if (!platform().RunMessageLoop(script)) FAIL() << "the saver ended";
  }
  // Cells whose middle is not black.
  int TilesShown() {
    const RgbImage screen = platform().Screenshot();
    int tiles = 0;
    for (int y = 20; y < screen.height; y += 40) {
      for (int x = 20; x < screen.width; x += 40) {
        const std::size_t at = (static_cast<std::size_t>(y) * screen.width + x) * 3;
        if (screen.bytes[at] != 0 || screen.bytes[at + 1] != 0 || screen.bytes[at + 2] != 0) {
          ++tiles;
        }
      }
    }
    return tiles;
  }
};

// Contexts and brushes live within one message; the palette and the timer go with the window.
TEST_F(TileShowTest, TheWindowsEndLeavesNothingBehind) {
  const std::size_t objects = Gdi().objects.size();
  const std::size_t contexts = Gdi().contexts.size();
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  Run("wait 2000");
  InvalidateRect(SaverWindow, nullptr, TRUE);
  UpdateWindow(SaverWindow);
  EXPECT_EQ(Gdi().contexts.size(), contexts);
  EXPECT_EQ(Gdi().objects.size(), objects + 1) << "the palette";
  DestroyWindow(SaverWindow);
  EXPECT_EQ(Gdi().objects.size(), objects);
  EXPECT_EQ(Gdi().contexts.size(), contexts);
  EXPECT_TRUE(User().timers.empty());
}

// The tick after the screen is full blackens it before it draws the next round's first tile,
// which is then the only one on the screen.
TEST_F(TileShowTest, AFullScreenTurnsBlackBeforeTheNextTile) {
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  Run("wait 6000");
  ASSERT_EQ(TilesShown(), 12);
  SendMessage(SaverWindow, WM_TIMER, kTileTimerId, 0);
  EXPECT_EQ(TilesShown(), 1);
  DestroyWindow(SaverWindow);
}

// Tessera does not follow another window's palette; when the palette focus comes back it
// paints every tile again through its own.
TEST_F(TileShowTest, ThePaletteFocusBringsTheTilesColoursBack) {
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  Run("wait 6000");
  const RgbImage before = platform().Screenshot();
  std::vector<BYTE> record(sizeof(LOGPALETTE) + 235 * sizeof(PALETTEENTRY));
  auto* other = reinterpret_cast<LOGPALETTE*>(record.data());
  other->palVersion = 0x300;
  other->palNumEntries = 236;
  for (int i = 0; i < 236; ++i) other->palPalEntry[i] = {BYTE(i), 255, BYTE(255 - i), 0};
  const HPALETTE palette = CreatePalette(other);
  const HDC screen = GetDC(0);
  SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);
  ReleaseDC(0, screen);
  ASSERT_NE(platform().Screenshot().bytes, before.bytes) << "the other palette shows";
  EXPECT_EQ(SendMessage(SaverWindow, WM_QUERYNEWPALETTE, 0, 0), 1);
  UpdateWindow(SaverWindow);
  EXPECT_EQ(platform().Screenshot().bytes, before.bytes);
  InvalidateRect(SaverWindow, nullptr, TRUE);
  UpdateWindow(SaverWindow);
  EXPECT_EQ(platform().Screenshot().bytes, before.bytes) << "a repaint on black draws every tile";
  DestroyWindow(SaverWindow);
  DeleteObject(palette);
}

}  // namespace
}  // namespace win16
