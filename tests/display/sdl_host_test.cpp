// The SDL host on its own, under a private X server: what it shows, and the events it makes of
// real input.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "display/x_server.h"
#include "host/backends.h"
#include "host/key_names.h"
#include "win16/messages.h"

namespace win16 {
namespace {

using Type = HostEvent::Type;

constexpr RECT kWholeScreen{0, 0, kXScreenWidth, kXScreenHeight};

RgbColor Shown(const RGBQUAD& colour) {
  return RgbColor{colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
}

// Runs the host inside the test process. A test opens it, draws into Screen(), tells it of changed
// areas with Present and of windows with TopLevelWindowsChanged, then flushes, and compares the X
// screen with the surface. In the other direction, xdotool makes real input and Collect gathers
// the events.
class SdlHostTest : public RealDisplayTest {
 protected:
  std::unique_ptr<Host> Open(std::optional<ScreenFormat> format = std::nullopt) {
    // SDL takes the display from this process's environment, so it must be set before the host is
    // made.
    setenv("DISPLAY", x().display().c_str(), 1);
    EdgeResult<std::unique_ptr<Host>> host = MakeSdlHost(format, std::nullopt);
    if (!host) {
      ADD_FAILURE() << host.error().Line();
      return nullptr;
    }
    return std::move(*host);
  }

  // Gives the host a window covering the screen and sends what the screen holds.
  void ShowCovering(Host& host) {
    host.TopLevelWindowsChanged(
        std::vector<TopLevelWindow>{{1, kWholeScreen, {}, true, true, "Saver"}});
    Flush(host);
  }

  // The host sends what changed when the platform next waits.
  static void Flush(Host& host) { host.NextEvent(host.Ticks()); }

  // Whether the X screen shows `area` of `screen`, its top-left pixel at `shownAt` (by default
  // where the area lies on the screen).
  bool ScreenShows(const Surface& screen, RECT area, std::optional<POINT> shownAt = std::nullopt) {
    const RgbImage shot = x().Screenshot();
    if (shot.width == 0) return false;
    const POINT at = shownAt.value_or(POINT{area.left, area.top});
    for (int y = area.top; y < area.bottom; y += 7) {
      for (int x = area.left; x < area.right; x += 5) {
        // The surface is asked for the expected colour each time, so a changed palette changes
        // what is looked for.
        const RgbColor expected = Shown(screen.ColorAt(x, y));
        if (shot.At(at.x + x - area.left, at.y + y - area.top) != expected) return false;
      }
    }
    return true;
  }

  // The events until `enough` holds or `limit` passes.
  static std::vector<HostEvent> Collect(
      Host& host, const std::function<bool(const std::vector<HostEvent>&)>& enough,
      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::vector<HostEvent> events;
    const DWORD deadline = host.Ticks() + static_cast<DWORD>(limit.count());
    // Tested before the first wait and after each event. When the limit passes, whatever came so
    // far is returned, so callers must look at the result themselves.
    while (!enough(events)) {
      std::optional<HostEvent> event = host.NextEvent(deadline);
      if (!event) break;
      events.push_back(*event);
    }
    return events;
  }

  // On success the last event is the one of that type. After the limit the list may be empty or
  // end with another type, so callers check for that.
  static std::vector<HostEvent> Until(Host& host, Type type,
                                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return Collect(
        host, [type](const auto& events) { return !events.empty() && events.back().type == type; },
        limit);
  }
};

// Writes one byte a pixel, so it fits 8-bit screens only. `index` is a plain function pointer: the
// lambdas given must not capture.
void Fill(Surface& screen, RECT area, BYTE (*index)(int x, int y)) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) screen.Row(y)[x] = index(x, y);
  }
}

TEST_F(SdlHostTest, ShowsTheScreenThroughTheSystemPaletteAndSendsWhatChanges) {
  std::unique_ptr<Host> host = Open();
  ASSERT_TRUE(host);
  Surface& screen = host->Screen();
  ASSERT_EQ(screen.width, kXScreenWidth);
  ASSERT_EQ(screen.height, kXScreenHeight);
  ASSERT_EQ(screen.bitsPerPixel, 8);
  for (int i = 0; i < 256; ++i) {
    // The fields are blue, green, red and a reserved byte, and values wrap at 256: entry 40 gets
    // blue 40, green 215 and red 280 - 256 = 24.
    screen.palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
  }
  // The index wraps too: at (1000, 100) it is 250 + 100 - 256 = 94. Neighbouring rows differ, so
  // an image one row off would not match.
  Fill(screen, kWholeScreen, [](int x, int y) { return BYTE(x / 4 + y); });
  host->Present(kWholeScreen);
  ShowCovering(*host);
  EXPECT_TRUE(PollUntil([&] { return ScreenShows(screen, kWholeScreen); }));

  // A new system palette changes every pixel on the screen.
  for (int i = 0; i < 256; ++i) screen.palette[i] = RGBQUAD{BYTE(i * 3), BYTE(i), BYTE(255 - i), 0};
  // No Present comes before this: the host has to notice the new palette by itself.
  Flush(*host);
  EXPECT_TRUE(PollUntil([&] { return ScreenShows(screen, kWholeScreen); }));

  const RECT changed{500, 300, 560, 350};
  Fill(screen, changed, [](int, int) { return BYTE(9); });
  host->Present(changed);
  Flush(*host);
  // Checks 20 pixels more on each side than were changed, so damage to the surroundings shows as
  // well.
  EXPECT_TRUE(PollUntil([&] { return ScreenShows(screen, RECT{480, 280, 580, 370}); }));
}

TEST_F(SdlHostTest, AWindowOfItsOwnShowsItsPartAtItsPlaceAndTakesThePointerThere) {
  std::unique_ptr<Host> host = Open();
  ASSERT_TRUE(host);
  Surface& screen = host->Screen();
  for (int i = 0; i < 256; ++i) screen.palette[i] = RGBQUAD{BYTE(i), BYTE(i / 2), BYTE(255 - i), 0};
  const RECT dialog{100, 50, 300, 200};
  Fill(screen, dialog, [](int x, int y) { return BYTE(x + 3 * y); });
  std::vector<TopLevelWindow> windows{
      {7, dialog, RECT{100, 50, 300, 68}, false, true, "Quorvellandine"}};
  host->TopLevelWindowsChanged(windows);
  host->Present(dialog);
  Flush(*host);

  const std::string id = x().Xdotool({"search", "--name", "^Quorvellandine$"});
  ASSERT_FALSE(id.empty());
  const std::string geometry =
      x().Xdotool({"getwindowgeometry", "--shell", id.substr(0, id.find('\n'))});
  // The window takes the dialog's rectangle, whose right and bottom are exclusive: 300 - 100 = 200
  // wide and 200 - 50 = 150 high.
  EXPECT_NE(geometry.find("X=100\nY=50\nWIDTH=200\nHEIGHT=150\n"), std::string::npos) << geometry;
  EXPECT_TRUE(PollUntil([&] { return ScreenShows(screen, dialog); }));

  // Inside the window this point is (50, 70), but the event must carry the screen's coordinates.
  x().Xdotool({"mousemove", "150", "120"});
  std::vector<HostEvent> events = Until(*host, Type::MouseMove);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().point.x, 150);
  EXPECT_EQ(events.back().point.y, 120);
  x().Xdotool({"click", "3"});
  events = Until(*host, Type::ButtonUp);
  ASSERT_GE(events.size(), 2u);
  // The wait ended at the release, so the press must be the event just before it.
  EXPECT_EQ(events[events.size() - 2].type, Type::ButtonDown);
  EXPECT_EQ(events.back().button, MouseButton::Right);

  windows[0].visible = false;
  host->TopLevelWindowsChanged(windows);
  EXPECT_TRUE(PollUntil([&] {
    return x().Run({"xdotool", "search", "--name", "^Quorvellandine$"}).status != 0;
  }));
}

struct KeyCase {
  std::vector<std::string> xdotool;
  std::vector<HostEvent> expected;  // type, virtualKey and character are compared
};

HostEvent Down(WORD key, BYTE character = 0) {
  return HostEvent{Type::KeyDown, key, 1, character};
}
HostEvent Up(WORD key) {
  return HostEvent{Type::KeyUp, key};
}

// Leaves out the other fields, so the key test compares just these three; as text, a mismatch
// shows both sequences.
std::string Describe(const std::vector<HostEvent>& events) {
  std::string text;
  for (const HostEvent& event : events) {
    text += "(" + std::to_string(int(event.type)) + " vk " + std::to_string(event.virtualKey) +
            " char " + std::to_string(event.character) + ") ";
  }
  return text;
}

TEST_F(SdlHostTest, KeysBecomeVirtualKeysWithTheCharactersTheyType) {
  std::unique_ptr<Host> host = Open();
  ASSERT_TRUE(host);
  ShowCovering(*host);
  // Ctrl+C types character 3, C being the third letter. The two bytes typed last are é in UTF-8,
  // which arrives as the single byte 0xE9.
  const std::vector<KeyCase> cases{
      {{"key", "a"}, {Down('A', 'a'), Up('A')}},
      {{"key", "shift+b"}, {Down(VK_SHIFT), Down('B', 'B'), Up('B'), Up(VK_SHIFT)}},
      {{"key", "ctrl+c"}, {Down(VK_CONTROL), Down('C', 3), Up('C'), Up(VK_CONTROL)}},
      {{"key", "Return"}, {Down(VK_RETURN, '\r'), Up(VK_RETURN)}},
      {{"key", "BackSpace"}, {Down(VK_BACK, 8), Up(VK_BACK)}},
      {{"key", "F1"}, {Down(VK_F1), Up(VK_F1)}},
      {{"key", "7"}, {Down('7', '7'), Up('7')}},
      {{"key", "KP_Enter"}, {Down(VK_RETURN, '\r'), Up(VK_RETURN)}},
      // A key the platform has no code for still makes its key messages.
      {{"type", "\xC3\xA9"}, {Down(kUnnamedVirtualKey, 0xE9), Up(kUnnamedVirtualKey)}},
  };
  for (const KeyCase& keyCase : cases) {
    // The host reads the keyboard while the tool types, as a program does: a character that
    // the keyboard lacks is typed through a key mapped for the moment only.
    std::thread typing([&] { x().Xdotool(keyCase.xdotool); });
    const auto isKey = [](const HostEvent& e) {
      return e.type == Type::KeyDown || e.type == Type::KeyUp || e.type == Type::Char;
    };
    std::vector<HostEvent> keys = Collect(*host, [&](const auto& events) {
      return std::count_if(events.begin(), events.end(), isKey) >=
             static_cast<long>(keyCase.expected.size());
    });
    // The thread uses keyCase by reference and must finish before the loop moves on to the next
    // case.
    typing.join();
    std::erase_if(keys, [&](const HostEvent& e) { return !isKey(e); });
    // Presses come in the order typed; the tool lets go of keys in an order of its own.
    const auto releasesLast = [](std::vector<HostEvent> events) {
      // For shift+b the presses stay Shift, B; the releases are sorted by virtual key, Shift
      // (0x10) before B (0x42). Both sides go through this, so the order of the releases has no
      // effect.
      std::stable_partition(events.begin(), events.end(),
                            [](const HostEvent& e) { return e.type != Type::KeyUp; });
      std::sort(std::find_if(events.begin(), events.end(),
                             [](const HostEvent& e) { return e.type == Type::KeyUp; }),
                events.end(),
                [](const HostEvent& a, const HostEvent& b) { return a.virtualKey < b.virtualKey; });
      return Describe(events);
    };
    EXPECT_EQ(releasesLast(keys), releasesLast(keyCase.expected))
        << ::testing::PrintToString(keyCase.xdotool);
  }
}

TEST_F(SdlHostTest, MovingTheCursorMovesThePointerWithoutAMoveEvent) {
  std::unique_ptr<Host> host = Open();
  ASSERT_TRUE(host);
  ShowCovering(*host);
  host->MoveCursor(POINT{300, 200});
  EXPECT_TRUE(
      PollUntil([&] { return x().Xdotool({"getmouselocation"}).starts_with("x:300 y:200 "); }));
  // Waits 300 ms for a move that should not come. Other events may arrive meanwhile, so the type
  // of the last one decides.
  const std::vector<HostEvent> echo = Until(*host, Type::MouseMove, std::chrono::milliseconds(300));
  EXPECT_TRUE(echo.empty() || echo.back().type != Type::MouseMove)
      << "a move to (" << echo.back().point.x << ", " << echo.back().point.y << ")";

  // A real move afterwards must still come through, so the host may not drop moves for good.
  x().Xdotool({"mousemove", "305", "200"});
  const std::vector<HostEvent> moved = Until(*host, Type::MouseMove);
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back().point.x, 305);
  EXPECT_EQ(moved.back().point.y, 200);
}

TEST_F(SdlHostTest, FocusGoingToAnotherProgramAndBackIsActivation) {
  std::unique_ptr<Host> host = Open();
  ASSERT_TRUE(host);
  ShowCovering(*host);
  const std::string ours = x().Xdotool({"getwindowfocus"});
  x().StartClient({"xlogo"});
  std::string other;
  ASSERT_TRUE(PollUntil([&] {
    other = x().Run({"xdotool", "search", "--class", "xlogo"}).out;
    return !other.empty();
  })) << "xlogo did not start";
  x().Xdotool({"windowfocus", "--sync", other.substr(0, other.find('\n'))});
  std::vector<HostEvent> events = Until(*host, Type::Deactivate);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, Type::Deactivate);
  x().Xdotool({"windowfocus", "--sync", ours.substr(0, ours.find('\n'))});
  events = Until(*host, Type::Activate);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, Type::Activate);
}

TEST_F(SdlHostTest, TerminatingSignalsWakeTheWaitAsTerminate) {
  for (const int signal : {SIGTERM, SIGINT}) {
    std::unique_ptr<Host> host = Open();
    ASSERT_TRUE(host);
    std::thread sender([signal] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // The signal goes to the test's own process, which by default it would end. It is sent from
      // a thread 200 ms later, to give the host time to be waiting when it arrives.
      kill(getpid(), signal);
    });
    const std::vector<HostEvent> events = Until(*host, Type::Terminate, std::chrono::seconds(10));
    // Joined before the assertions, since leaving the test with the thread unjoined would end the
    // whole program.
    sender.join();
    ASSERT_FALSE(events.empty()) << "signal " << signal;
    EXPECT_EQ(events.back().type, Type::Terminate) << "signal " << signal;
    EXPECT_EQ(events.back().signal, signal);
  }
}

TEST_F(SdlHostTest, AScreenSizeRunsTheScreenInAWindowOfThatSize) {
  std::unique_ptr<Host> host = Open(ScreenFormat{320, 240, 24});
  ASSERT_TRUE(host);
  Surface& screen = host->Screen();
  ASSERT_EQ(screen.bitsPerPixel, 24);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Three bytes a pixel. The pixel at (100, 50) gets 100, 50 and 100 ^ 50 = 86, so swapped
      // axes or channels show.
      BYTE* pixel = screen.Row(y) + 3 * x;
      pixel[0] = BYTE(x);
      pixel[1] = BYTE(y);
      pixel[2] = BYTE(x ^ y);
    }
  }
  const RECT whole{0, 0, 320, 240};
  host->Present(whole);
  Flush(*host);
  // No windows are announced here: with a screen size given, the host opens one window of its own.
  const std::string id = x().Xdotool({"search", "--name", "^Brindlemark$"});
  ASSERT_FALSE(id.empty());
  const std::string geometry =
      x().Xdotool({"getwindowgeometry", "--shell", id.substr(0, id.find('\n'))});
  int left = -1, top = -1, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(geometry.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &left,
                        &top, &width, &height),
            4)
      << geometry;
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_TRUE(PollUntil([&] {
    return ScreenShows(screen, whole, POINT{SHORT(left), SHORT(top)});
  }));
}

TEST(SdlHostOpening, ADisplayThatCannotBeOpenedIsNamed) {
  // The change outlives the test; the others set DISPLAY anew in Open.
  setenv("DISPLAY", ":54321", 1);
  // Without this, SDL could open a Wayland display instead of failing.
  unsetenv("WAYLAND_DISPLAY");
  EdgeResult<std::unique_ptr<Host>> host = MakeSdlHost(std::nullopt, std::nullopt);
  ASSERT_FALSE(host);
  EXPECT_NE(host.error().Line().find("DISPLAY=:54321"), std::string::npos) << host.error().Line();
}

}  // namespace
}  // namespace win16
