// The slideshow window: when pictures come, where they are drawn, and the palette messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/saver_main.h"
#include "frame/saver_window.h"
#include "gdi/gdi_state.h"
#include "show/picture_set.h"
#include "show/slideshow.h"
#include "support/module_state.h"
#include "support/pictures.h"
#include "user/user_state.h"

// Where the program's embedded files lie, as the linker marks them.
extern "C" const BYTE __start_win16_resources[] __attribute__((weak));
extern "C" const BYTE __stop_win16_resources[] __attribute__((weak));

namespace win16 {
namespace {

// The pages of the embedded files that the process has mapped, read from its page map; not
// their last, which the data after them shares.
int MappedEmbeddedPages() {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(__start_win16_resources) / page;
  const auto end = reinterpret_cast<std::uintptr_t>(__stop_win16_resources) / page;
  std::vector<std::uint64_t> entries(end - first);
  const int map = open("/proc/self/pagemap", O_RDONLY);
  const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
  EXPECT_EQ(pread(map, entries.data(), bytes, static_cast<off_t>(first * sizeof(std::uint64_t))),
            bytes);
  close(map);
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [](std::uint64_t entry) { return entry >> 63; }));
}

class SlideshowTest : public ModuleTest {
 protected:
  void Start(ScreenFormat screen, DWORD startTicks = 0) {
    Restart({.screen = screen, .startTicks = startTicks});
    InstanceHandle = platform().instance();
    ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  }

  // Runs the saver's message loop until the script given is used up.
  void Run(std::string_view script) {
    if (!platform().RunMessageLoop(script)) FAIL() << "the saver ended";
  }

  bool Shows(const RgbImage& expected) {
    RgbImage screen = platform().Screenshot();
    return screen.bytes == expected.bytes;
  }
};

TEST_F(SlideshowTest, PicturesAreCentredOnBlack) {
  struct Case {
    int width, height;
  };
  for (Case screen :
       {Case{1024, 768}, Case{800, 600}, Case{640, 480}, Case{1023, 768}, Case{600, 400}}) {
    Start({screen.width, screen.height, 24}, 0x12340007);
    Run("wait 1000");
    int picture = PickedPictures(0x0007, 1)[0];
    EXPECT_TRUE(Shows(ScreenShowing(screen.width, screen.height, picture, PictureColors::Own)))
        << screen.width << "x" << screen.height;
    EXPECT_EQ(ClientRect.right, screen.width);
    EXPECT_EQ(ClientRect.bottom, screen.height);
  }
}

// The system maps a file's pages in runs around each one read; none of them stays once the
// picture is on the screen, whichever picture and wherever its bits lie.
TEST_F(SlideshowTest, AShownPictureLeavesNoPageOfTheEmbeddedFilesMapped) {
  ASSERT_NE(__start_win16_resources, nullptr);
  Start({1024, 768, 8});
  Run("wait 1000");
  for (int shown = 1; shown <= 3; ++shown) {
    Run("wait 60000");
    EXPECT_EQ(MappedEmbeddedPages(), 0) << "after picture " << shown;
  }
}

TEST_F(SlideshowTest, TheFirstPictureComesAfterOneSecondTheNextAfterTheDelay) {
  Start({1024, 768, 24}, 5);
  std::vector<int> picks = PickedPictures(5, 2);
  ASSERT_NE(picks[0], picks[1]);
  Run("wait 999");
  EXPECT_TRUE(Shows(BlackScreen(1024, 768)));
  Run("wait 1");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[0], PictureColors::Own)));
  Run("wait 9999");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[0], PictureColors::Own)));
  Run("wait 1");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[1], PictureColors::Own)));
}

TEST_F(SlideshowTest, ADelayLongerThanTheTimerHoldsIsWaitedOutWhole) {
  Restart({.screen = {640, 480, 24}, .startTicks = 5});
  platform().WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=120\n");
  InstanceHandle = platform().instance();
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  std::vector<int> picks = PickedPictures(5, 2);
  Run("wait 1000\nwait 119999");
  EXPECT_TRUE(Shows(ScreenShowing(640, 480, picks[0], PictureColors::Own)));
  Run("wait 1");
  EXPECT_TRUE(Shows(ScreenShowing(640, 480, picks[1], PictureColors::Own)));
}

TEST_F(SlideshowTest, OnAnEightBitScreenPicturesShowThroughTheFirstPicturesColours) {
  Start({640, 480, 8}, 5);
  std::vector<int> picks = PickedPictures(5, 1);
  Run("wait 1000");
  EXPECT_TRUE(Shows(ScreenShowing(640, 480, picks[0], PictureColors::ThroughFirst)));
}

TEST_F(SlideshowTest, GainingThePaletteFocusBlanksTheScreen) {
  Start({640, 480, 8});
  Run("wait 1000");
  ASSERT_FALSE(Shows(BlackScreen(640, 480)));
  EXPECT_EQ(SendMessage(SaverWindow, WM_QUERYNEWPALETTE, 0, 0), 1);
  EXPECT_TRUE(Shows(BlackScreen(640, 480)));
}

// The cursor's display count is lowered while the pictures load and raised again after.
TEST_F(SlideshowTest, CreationLeavesTheCursorCountAsItFoundIt) {
  Start({640, 480, 8});
  EXPECT_EQ(ShowCursor(FALSE), -1);
}

// Another window's palette takes the system palette over: the saver maps its pixels to the
// colours left, so the picture keeps its colours instead of showing the other palette's.
TEST_F(SlideshowTest, AnotherWindowsPaletteChangeKeepsThePicturesColours) {
  Start({640, 480, 8});
  Run("wait 1000");
  const RgbImage before = platform().Screenshot();
  // The same colours a shade off, in the opposite order: every entry moves.
  std::vector<BYTE> record(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* other = reinterpret_cast<LOGPALETTE*>(record.data());
  const UINT count = GetPaletteEntries(ShowPalette, 0, 256, other->palPalEntry);
  ASSERT_GT(count, 100u);
  std::reverse(other->palPalEntry, other->palPalEntry + count);
  for (UINT i = 0; i < count; ++i) other->palPalEntry[i].peRed ^= 1;
  other->palVersion = 0x300;
  other->palNumEntries = static_cast<WORD>(count);
  const HPALETTE palette = CreatePalette(other);
  const HDC screen = GetDC(0);
  SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);
  ReleaseDC(0, screen);
  const RgbImage after = platform().Screenshot();
  // The entries that no longer fit take their nearest colour; unmapped pixels would be off by
  // some 90 on average.
  double total = 0;
  for (std::size_t i = 0; i < after.bytes.size(); ++i) {
    total += std::abs(after.bytes[i] - before.bytes[i]);
  }
  EXPECT_LT(total / static_cast<double>(after.bytes.size()), 4.0);
  DeleteObject(palette);
}

// Contexts live within one message; the pictures, the palette and the timer go with the window.
TEST_F(SlideshowTest, TheWindowsEndLeavesNothingBehind) {
  Restart({.screen = {640, 480, 8}});
  InstanceHandle = platform().instance();
  const std::size_t objects = Gdi().objects.size();
  const std::size_t contexts = Gdi().contexts.size();
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  Run("wait 1000");
  SendMessage(SaverWindow, WM_QUERYNEWPALETTE, 0, 0);
  SendMessage(SaverWindow, WM_PALETTECHANGED, 0, 0);
  Run("wait 10000");
  EXPECT_EQ(Gdi().contexts.size(), contexts);
  EXPECT_GT(Gdi().objects.size(), objects);
  DestroyWindow(SaverWindow);
  EXPECT_EQ(Gdi().objects.size(), objects);
  EXPECT_EQ(Gdi().contexts.size(), contexts);
  EXPECT_TRUE(User().timers.empty());
}

TEST_F(SlideshowTest, ItsOwnPaletteChangeChangesNothing) {
  Start({640, 480, 8});
  Run("wait 1000");
  RgbImage before = platform().Screenshot();
  SendMessage(SaverWindow, WM_PALETTECHANGED, SaverWindow, 0);
  EXPECT_TRUE(Shows(before));
}

TEST_F(SlideshowTest, EraseAnswersZeroAfterBlackening) {
  Start({640, 480, 24});
  Run("wait 1000");
  HDC dc = GetDC(SaverWindow);
  EXPECT_EQ(SendMessage(SaverWindow, WM_ERASEBKGND, dc, 0), 0);
  ReleaseDC(SaverWindow, dc);
  EXPECT_TRUE(Shows(BlackScreen(640, 480)));
}

TEST_F(SlideshowTest, WithoutATimerTheScreenStaysBlack) {
  Restart({.screen = {640, 480, 24}});
  InstanceHandle = platform().instance();
  Ctx().faults.Inject(Fault::SetTimer);
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  EXPECT_EQ(PictureTimer, 0u);
  Run("wait 5000");
  EXPECT_TRUE(Shows(BlackScreen(640, 480)));
}

}  // namespace
}  // namespace win16
