// The test platform and the headless host under the real message loop: virtual time, the
// cursor's start, the profile directory and a changed module.
#include "support/platform_fixture.h"

#include <gtest/gtest.h>

#include "win16/windows.h"

namespace win16 {
namespace {

class OnTestPlatform : public PlatformTest {};

TEST_F(OnTestPlatform, TimersFireAtTheirExactVirtualTimesAndTheScriptEndIsSeen) {
  // The timer's third firing would be at 300, after the script ends at 250, so two are expected.
  platform().Append("wait 250");
  // A timer without a window needs a procedure; the loop only looks at its messages.
  ASSERT_NE(SetTimer(0, 1, 100, [](HWND, UINT, UINT, DWORD) {}), 0);
  std::vector<DWORD> fired;
  MSG message;
  // The loop is left by the exception from GetMessage, not by a quit message. Messages are not
  // dispatched, so the timer procedure is not called and the times come from the messages.
  EXPECT_THROW(
      while (GetMessage(&message, 0, 0, 0)) {
        if (message.message == WM_TIMER) fired.push_back(message.time);
      },
      ScriptEnded);
  EXPECT_EQ(fired, (std::vector<DWORD>{100, 200}));
  EXPECT_EQ(GetTickCount(), 250u);
}

TEST_F(OnTestPlatform, TheClockStartsAtTheTicksGiven) {
  Restart(PlatformSetup{.startTicks = 0xFFFFFF00u});
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  // The start is 256 ticks before the wrap, so a wait of 512 ends at 0x100.
  platform().Append("wait 512");
  MSG message;
  EXPECT_THROW(GetMessage(&message, 0, 0, 0), ScriptEnded);
  EXPECT_EQ(GetTickCount(), 0x100u);
}

TEST_F(OnTestPlatform, TheCursorStartsAtTheCentreOfTheScreen) {
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 320);
  EXPECT_EQ(cursor.y, 240);
  // Odd sizes round down: 101 / 2 = 50 and 51 / 2 = 25.
  Restart(PlatformSetup{.screen = ScreenFormat{101, 51, 24}});
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 50);
  EXPECT_EQ(cursor.y, 25);
  EXPECT_EQ(platform().screen().bitsPerPixel, 24);
}

TEST_F(OnTestPlatform, ProfilesLiveInADirectoryOfTheirOwnThatGoesAtTheEnd) {
  // Kept as a copy, because Restart replaces the platform that the path is asked from.
  const std::filesystem::path directory = platform().profileDirectory();
  platform().WriteProfile("control.ini", "[Section]\nKey=stored\n");
  char value[32];
  // Section and key are written here in another letter case than in the file, so the lookup must
  // ignore case.
  GetPrivateProfileString("section", "key", "", value, sizeof value, "control.ini");
  EXPECT_STREQ(value, "stored");
  EXPECT_EQ(platform().ReadProfile("control.ini"), "[Section]\nKey=stored\n");
  EXPECT_FALSE(platform().ReadProfile("win.ini"));
  Restart({});
  EXPECT_FALSE(std::filesystem::exists(directory));
  EXPECT_NE(platform().profileDirectory(), directory);
}

TEST_F(OnTestPlatform, RunsAChangedCopyOfTheModule) {
  // The change is made to a copy, so the module that other tests run on keeps its own strings.
  ModuleDefinition changed = TheModule();
  ASSERT_FALSE(changed.resources.strings.empty());
  StringEntry& entry = changed.resources.strings.front();
  entry.text = "changed for the test";
  Restart(PlatformSetup{.module = changed});
  char text[64];
  // LoadString returns the length copied, so 0 would mean that the string was not found.
  ASSERT_GT(LoadString(platform().instance(), entry.id, text, sizeof text), 0);
  EXPECT_STREQ(text, "changed for the test");
}

}  // namespace
}  // namespace win16
