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
#include "support/palettes.h"
#include "support/pictures.h"
#include "user/message_observer.h"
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

// Start builds a fresh platform and the saver window, Run drives the message loop through a
// scripted wait, and Shows compares the whole screen with a picture that the test works out on its
// own. PickedPictures gets the same tick value as Start, so both sides arrive at the same random
// picks.
class SlideshowTest : public ModuleTest {
 protected:
  void Start(ScreenFormat screen, DWORD startTicks = 0) {
    Restart({.screen = screen, .startTicks = startTicks});
    InstanceHandle = platform().instance();
    // InitSaverWindow needs the restarted platform's instance handle, so the restart has to come
    // first.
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
    // Only the low word of the start ticks, 0x0007 out of 0x12340007, is given to the expected
    // pick, so the high word must not affect the choice.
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
  std::vector<WPARAM> timers;
  const int observer =
      AddMessageObserver([&](HWND window, UINT message, WPARAM wParam, LPARAM, Delivery) {
        if (window == SaverWindow && message == WM_TIMER) timers.push_back(wParam);
      });
  Run("wait 999");
  EXPECT_TRUE(Shows(BlackScreen(1024, 768)));
  Run("wait 1");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[0], PictureColors::Own)));
  Run("wait 9999");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[0], PictureColors::Own)));
  Run("wait 1");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[1], PictureColors::Own)));
  RemoveMessageObserver(observer);
  EXPECT_EQ(timers, (std::vector<WPARAM>{200, 200})) << "the picture timer's id";
}

TEST_F(SlideshowTest, ADelayLongerThanTheTimerHoldsIsWaitedOutWhole) {
  Restart({.screen = {640, 480, 24}, .startTicks = 5});
  // The delay has to be in the profile before the window is set up, so the steps of Start are done
  // by hand here. 120 seconds is 120000 ms, more than the 65535 a 16-bit timer interval can hold.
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
  // Without a picture on the screen first, the black check below would prove nothing.
  ASSERT_FALSE(Shows(BlackScreen(640, 480)));
  EXPECT_EQ(SendMessage(SaverWindow, WM_QUERYNEWPALETTE, 0, 0), 1);
  EXPECT_TRUE(Shows(BlackScreen(640, 480)));
}

// The screen turns black at once: the window shows before the pictures load, not after.
TEST_F(SlideshowTest, TheWindowShowsBeforeThePicturesLoad) {
  Restart({.screen = {640, 480, 8}});
  InstanceHandle = platform().instance();
  std::vector<bool> loadedWhenShown;
  const int observer = AddMessageObserver([&](HWND, UINT message, WPARAM wParam, LPARAM, Delivery) {
    if (message == WM_SHOWWINDOW && wParam == TRUE) {
      loadedWhenShown.push_back(PictureSlots[0].bitmap != 0);
    }
  });
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  RemoveMessageObserver(observer);
  EXPECT_EQ(loadedWhenShown, std::vector<bool>{false});
  EXPECT_NE(PictureSlots[0].bitmap, 0);
}

// The cursor's display count is lowered while the pictures load and raised again after.
TEST_F(SlideshowTest, CreationLeavesTheCursorCountAsItFoundIt) {
  Start({640, 480, 8});
  EXPECT_EQ(ShowCursor(FALSE), -1);
}

// Another window's palette takes the system palette over: the saver realises its own in the
// background and maps its pixels to the colours left, so the picture keeps its colours instead
// of showing the other palette's, and the other keeps the entries it took.
TEST_F(SlideshowTest, AnotherWindowsPaletteChangeKeepsThePicturesColours) {
  struct Case {
    const char* name;
    bool partial;   // the other palette leaves free entries, which the saver takes back, and
                    // all of its colours fit
    double within;  // mean error per byte; unmapped pixels would be off by some 90
  };
  for (Case entry : {Case{"every entry moves", false, 4.0}, Case{"half the entries", true, 10.0}}) {
    Start({640, 480, 8});
    Run("wait 1000");
    const RgbImage before = platform().Screenshot();
    std::vector<BYTE> record(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* other = reinterpret_cast<LOGPALETTE*>(record.data());
    UINT count = 120;
    if (entry.partial) {
      for (UINT i = 0; i < count; ++i) {
        other->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(2 * i), static_cast<BYTE>(i / 2), 7, 0};
      }
    } else {
      // The same colours a shade off, in the opposite order.
      count = GetPaletteEntries(ShowPalette, 0, 256, other->palPalEntry);
      ASSERT_GT(count, 100u);
      std::reverse(other->palPalEntry, other->palPalEntry + count);
      for (UINT i = 0; i < count; ++i) other->palPalEntry[i].peRed ^= 1;
    }
    other->palVersion = 0x300;
    other->palNumEntries = static_cast<WORD>(count);
    const HPALETTE palette = CreatePalette(other);
    RealizeOnScreen(palette, FALSE);
    const RgbImage after = platform().Screenshot();
    double total = 0;
    for (std::size_t i = 0; i < after.bytes.size(); ++i) {
      total += std::abs(after.bytes[i] - before.bytes[i]);
    }
    EXPECT_LT(total / static_cast<double>(after.bytes.size()), entry.within) << entry.name;
    if (entry.partial) {
      const std::vector<PALETTEENTRY> system = SystemPaletteNow();
      EXPECT_TRUE(std::all_of(
          other->palPalEntry, other->palPalEntry + count,
          [&](const PALETTEENTRY& color) {
            return std::any_of(system.begin(), system.end(), [&](const PALETTEENTRY& held) {
              return held.peRed == color.peRed && held.peGreen == color.peGreen &&
                     held.peBlue == color.peBlue;
            });
          }))
          << "the other palette keeps its colours";
    }
    DeleteObject(palette);
  }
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

// Another program's palette took the system palette over: erasing the window and drawing the
// next picture each realise the saver's palette again, so the picture shows its own colours.
TEST_F(SlideshowTest, EraseAndTickTakeTheSystemPaletteBack) {
  Start({640, 480, 8}, 5);
  std::vector<int> picks = PickedPictures(5, 2);
  Run("wait 1000");
  const std::vector<PALETTEENTRY> saverColors = SystemPaletteNow();
  HPALETTE other = FullPalette(7);
  RealizeOnScreen(other, FALSE);
  ASSERT_FALSE(SameEntries(SystemPaletteNow(), saverColors));
  InvalidateRect(SaverWindow, nullptr, TRUE);
  UpdateWindow(SaverWindow);
  EXPECT_TRUE(SameEntries(SystemPaletteNow(), saverColors)) << "after an erase";

  RealizeOnScreen(other, FALSE);
  Run("wait 10000");
  EXPECT_TRUE(Shows(ScreenShowing(640, 480, picks[1], PictureColors::ThroughFirst)));
  DeleteObject(other);
}

// With no palette (the first picture is missing) the saver realises none: the palette messages
// go on to the frame, and the entries another program holds stay its own.
TEST_F(SlideshowTest, WithoutAPaletteTheSystemPaletteIsLeftToOthers) {
  ModuleDefinition module = TheModule();
  std::erase_if(module.resources.raw,
                [](const RawResource& resource) { return resource.name.id == kFirstPictureId; });
  Restart({.screen = {640, 480, 8}, .startTicks = 5, .module = module});
  InstanceHandle = platform().instance();
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  ASSERT_EQ(ShowPalette, 0);
  ASSERT_NE(PickedPictures(5, 1)[0], 0) << "the first tick must draw a picture";
  HPALETTE other = FullPalette(7);
  RealizeOnScreen(other, FALSE);
  Run("wait 1000");
  const RgbImage shown = platform().Screenshot();
  ASSERT_FALSE(Shows(BlackScreen(640, 480)));
  EXPECT_EQ(SendMessage(SaverWindow, WM_QUERYNEWPALETTE, 0, 0), 0);
  EXPECT_TRUE(Shows(shown)) << "not blanked";
  InvalidateRect(SaverWindow, nullptr, TRUE);
  UpdateWindow(SaverWindow);

  // A palette realised in the background finds no free entry: the other still holds them all.
  const std::vector<PALETTEENTRY> held = SystemPaletteNow();
  HPALETTE third = FullPalette(9);
  RealizeOnScreen(third, TRUE);
  EXPECT_TRUE(SameEntries(SystemPaletteNow(), held));
  DeleteObject(third);
  DeleteObject(other);
}

TEST_F(SlideshowTest, ItsOwnPaletteChangeChangesNothing) {
  Start({640, 480, 8});
  Run("wait 1000");
  RgbImage before = platform().Screenshot();
  // wParam names the window that changed the palette, here the saver itself.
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

// Whatever else was drawn on the screen, a tick leaves only black around the new picture.
TEST_F(SlideshowTest, EveryTickBlackensTheWholeScreenFirst) {
  Start({1024, 768, 24}, 5);
  std::vector<int> picks = PickedPictures(5, 2);
  Run("wait 1000");
  HDC screen = GetDC(0);
  RECT whole{0, 0, 1024, 768};
  FillRect(screen, &whole, GetStockObject(WHITE_BRUSH));
  ReleaseDC(0, screen);
  Run("wait 10000");
  EXPECT_TRUE(Shows(ScreenShowing(1024, 768, picks[1], PictureColors::Own)));
}

// A timer that cannot be started again ends the show at the picture it shows.
TEST_F(SlideshowTest, ATimerThatCannotRestartStopsTheShow) {
  Restart({.screen = {640, 480, 24}, .startTicks = 5});
  InstanceHandle = platform().instance();
  Ctx().faults.Inject(Fault::SetTimer, 1);
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  std::vector<int> picks = PickedPictures(5, 2);
  Run("wait 1000");
  EXPECT_EQ(PictureTimer, 0u);
  Run("wait 30000");
  EXPECT_TRUE(Shows(ScreenShowing(640, 480, picks[0], PictureColors::Own)));
  EXPECT_TRUE(User().timers.empty());
}

TEST_F(SlideshowTest, WithoutATimerTheScreenStaysBlack) {
  Restart({.screen = {640, 480, 24}});
  InstanceHandle = platform().instance();
  Ctx().faults.Inject(Fault::SetTimer);
  ASSERT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  EXPECT_EQ(PictureTimer, 0u);
  Run("wait 5000");
  EXPECT_TRUE(Shows(BlackScreen(640, 480)));
  // A timer message sent from elsewhere draws a picture but starts no timer.
  Ctx().faults.ClearAll();
  SendMessage(SaverWindow, WM_TIMER, kPictureTimerId, 0);
  EXPECT_FALSE(Shows(BlackScreen(640, 480)));
  EXPECT_TRUE(User().timers.empty());
}

// The draw is low + a number from the random source mod count; no range gives 0. Unseeded, the
// source starts from 1.
TEST_F(SlideshowTest, RandomInRangeDrawsFromTheSource) {
  struct Case {
    SHORT low, count, expected;
  };
  // From state 1 the first draw is 41.
  for (Case entry :
       {Case{0, 100, 41}, Case{7, 1, 7}, Case{3, 10, 4}, Case{0, 0, 0}, Case{5, -3, 0}}) {
    SeedRandomSource(1);
    EXPECT_EQ(RandomInRange(entry.low, entry.count), entry.expected)
        << entry.low << ", " << entry.count;
  }
  ResetModuleState();
  EXPECT_EQ(RandomInRange(0, 100), 41) << "unseeded";
}

}  // namespace
}  // namespace win16
