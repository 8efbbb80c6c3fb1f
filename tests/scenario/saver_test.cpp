// Saver mode through the program: the black full-screen window, what ends it and what keeps
// it, and the pictures it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cpu_path.h"
#include "support/pictures.h"
#include "support/process_runner.h"

namespace win16 {
namespace {

// The exit status of a run whose script ran out while the saver still showed.
constexpr int kStillRunning = 124;

// The runner lasts for a whole test, so a profile written before Save is the one the saver reads,
// and shots are fetched from it after the run.
class SaverTest : public ::testing::Test {
 protected:
  // Tests that compare pictures pass the ticks, since the picks follow from them; the others can
  // leave them out.
  RunResult Save(const std::string& script, const std::string& screen = "640x480x8",
                 std::optional<DWORD> ticks = std::nullopt) {
    RunOptions options;
    options.screen = screen;
    options.ticks = ticks;
    return runner_.Run({"/s"}, script, options);
  }

  ProcessRunner runner_;
};

TEST_F(SaverTest, CoversTheWholeScreenInBlack) {
  // The script has no wait, so the shot is taken before the first picture is due at one second.
  for (const char* screen : {"640x480x8", "1024x768x24", "800x600x4", "320x200x32"}) {
    RunResult result = Save("shot black.png\nkey SPACE\n", screen);
    EXPECT_EQ(result.status, 0) << result;
    RgbImage shot = runner_.Shot("black.png");
    EXPECT_EQ(shot.bytes, BlackScreen(shot.width, shot.height).bytes) << screen;
    // Cutting at the last x drops the colour depth: "1024x768x24" leaves "1024x768", the size the
    // shot must have.
    EXPECT_EQ(std::to_string(shot.width) + "x" + std::to_string(shot.height),
              std::string(screen).substr(0, std::string(screen).rfind('x')));
  }
}

TEST_F(SaverTest, WhatEndsTheShowAndWhatKeepsIt) {
  struct Case {
    const char* what;
    std::string script;
    int status;
  };
  // The distances across and down are added without their signs, and the show ends once the sum
  // exceeds 3: 2 + 1 stays, 2 + 2 ends it. The last two cases fit a reference at 320, 240, the
  // middle of a 640 × 480 screen: a move to 330, 240 is 10 away and ends the show, while 322, 241
  // is 2 + 1 away and does not.
  const Case cases[] = {
      {"the first move only takes the reference", "move 10 10\n", kStillRunning},
      {"3 across", "move 100 100\nmove 103 100\n", kStillRunning},
      {"2 across, 1 down", "move 100 100\nmove 102 101\n", kStillRunning},
      {"4 across", "move 100 100\nmove 104 100\n", 0},
      {"2 across, 2 down", "move 100 100\nmove 98 102\n", 0},
      {"a key without a move", "key A\n", 0},
      {"alt and a key", "key alt+X\n", 0},
      {"left button", "click left\n", 0},
      {"right button", "press right\n", 0},
      {"middle button", "press middle\n", 0},
      {"a button at the lower right corner", "move 639 479\npress left\n", 0},
      {"a button at the upper edge", "move 100 0\npress left\n", 0},
      {"losing the activation first only takes the reference", "deactivate\nactivate\n",
       kStillRunning},
      {"after losing the activation the reference is set", "deactivate\nactivate\nmove 330 240\n",
       0},
      {"a move back within 3 after losing the activation", "deactivate\nactivate\nmove 322 241\n",
       kStillRunning},
  };
  for (const Case& entry : cases) {
    // A runner for each case, so that nothing a run leaves behind reaches the next.
    ProcessRunner runner;
    // The short wait lets the saver come up while staying well within the black first second.
    RunResult result = runner.Run({"/s"}, "wait 50\n" + entry.script);
    EXPECT_EQ(result.status, entry.status) << entry.what << "\n" << result;
  }
}

TEST_F(SaverTest, PicturesComeAfterOneSecondAndThenAfterEveryDelay) {
  for (const char* screen : {"1024x768x8", "1024x768x24"}) {
    // Only the low word seeds the picks: 0x00020017 must give the same pictures as 0x0017 in the
    // line below.
    const DWORD ticks = 0x00020017;
    std::vector<int> picks = PickedPictures(0x0017, 3);
    PictureColors colors =
        std::string(screen).ends_with("x8") ? PictureColors::ThroughFirst : PictureColors::Own;
    // The waits add up to 999, 1000, 10999 and 11000 ms, one shot on either side of each change. A
    // timer that is off by a single millisecond fails.
    RunResult result = Save(
        "wait 999\nshot 0999.png\nwait 1\nshot 1000.png\nwait 9999\nshot 10999.png\n"
        "wait 1\nshot 11000.png\nkey SPACE\n",
        screen, ticks);
    ASSERT_EQ(result.status, 0) << result;
    EXPECT_EQ(runner_.Shot("0999.png").bytes, BlackScreen(1024, 768).bytes) << screen;
    EXPECT_EQ(runner_.Shot("1000.png").bytes, ScreenShowing(1024, 768, picks[0], colors).bytes)
        << screen;
    EXPECT_EQ(runner_.Shot("10999.png").bytes, ScreenShowing(1024, 768, picks[0], colors).bytes)
        << screen;
    EXPECT_EQ(runner_.Shot("11000.png").bytes, ScreenShowing(1024, 768, picks[1], colors).bytes)
        << screen;
  }
}

// WIN16_CPU forces each path the processor has; every one shows the same pictures.
TEST_F(SaverTest, EveryCpuPathShowsThePicturesAlike) {
  // Worked out once, outside the loops: the pick depends on the seed alone, so each path and depth
  // must show this same picture.
  std::vector<int> picks = PickedPictures(0x0017, 1);
  // Only the paths this processor supports are run, so the coverage differs from machine to
  // machine.
  for (CpuPath path : SupportedCpuPaths()) {
    for (const char* screen : {"1024x768x8", "1024x768x32"}) {
      RunOptions options;
      options.screen = screen;
      options.ticks = 0x0017;
      options.environment = {{"WIN16_CPU", CpuPathName(path)}};
      RunResult result = runner_.Run({"/s"}, "wait 1000\nshot shown.png\nkey SPACE\n", options);
      ASSERT_EQ(result.status, 0) << result;
      PictureColors colors =
          std::string(screen).ends_with("x8") ? PictureColors::ThroughFirst : PictureColors::Own;
      EXPECT_EQ(runner_.Shot("shown.png").bytes, ScreenShowing(1024, 768, picks[0], colors).bytes)
          << CpuPathName(path) << " at " << screen;
    }
  }
}

TEST_F(SaverTest, TheStoredDelaySpacesThePictures) {
  // The stored delay does not touch the first second: the pictures come at 1000 ms and at 1000 +
  // 3000 = 4000 ms.
  runner_.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=3\n");
  // The shots can tell a change from no change only while the first two picks of this seed differ.
  // The same holds for the other tests that compare two picks.
  std::vector<int> picks = PickedPictures(0x0017, 2);
  RunResult result =
      Save("wait 3999\nshot 3999.png\nwait 1\nshot 4000.png\nkey SPACE\n", "1024x768x24", 0x0017);
  ASSERT_EQ(result.status, 0) << result;
  EXPECT_EQ(runner_.Shot("3999.png").bytes,
            ScreenShowing(1024, 768, picks[0], PictureColors::Own).bytes);
  EXPECT_EQ(runner_.Shot("4000.png").bytes,
            ScreenShowing(1024, 768, picks[1], PictureColors::Own).bytes);
}

// --delay takes the stored delay's place for the run, and the file stays as it was.
TEST_F(SaverTest, TheDelayOptionSpacesThePicturesAndLeavesTheFileAlone) {
  // The comment line and the CRLF line ends are there so that a file written anew, even with the
  // same delay, would differ from this text.
  const std::string stored = "; mine\r\n[ScreenSaver.Quorvella]\r\nSeconds=3\r\n";
  runner_.WriteProfile("control.ini", stored);
  std::vector<int> picks = PickedPictures(0x0017, 2);
  RunOptions options;
  options.screen = "1024x768x24";
  options.ticks = 0x0017;
  // With 7 seconds the second picture is due at 1000 + 7000 = 8000 ms. The stored 3 would bring it
  // at 4000 ms already, which the first shot would show.
  RunResult result = runner_.Run(
      {"--delay", "7", "/s"},
      "wait 4000\nshot 4000.png\nwait 3999\nshot 7999.png\nwait 1\nshot 8000.png\nkey SPACE\n",
      options);
  ASSERT_EQ(result.status, 0) << result;
  for (const char* shot : {"4000.png", "7999.png"}) {
    EXPECT_EQ(runner_.Shot(shot).bytes,
              ScreenShowing(1024, 768, picks[0], PictureColors::Own).bytes)
        << shot;
  }
  EXPECT_EQ(runner_.Shot("8000.png").bytes,
            ScreenShowing(1024, 768, picks[1], PictureColors::Own).bytes);
  EXPECT_EQ(runner_.ReadProfile("control.ini"), stored);
}

TEST_F(SaverTest, ASixteenColourScreenOnlyEverShowsTheFirstPicture) {
  // At one second a delay, a new pick comes with every wait in the script, so the twelve shots
  // cover twelve picks.
  runner_.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=1\n");
  std::string script;
  for (int second = 1; second <= 12; ++second) {
    script += "wait 1000\nshot " + std::to_string(second) + ".png\n";
  }
  RunResult result = Save(script + "key SPACE\n", "640x480x4", 1);
  ASSERT_EQ(result.status, 0) << result;
  RgbImage black = BlackScreen(640, 480);
  bool sawPicture = false;
  RgbImage first;
  for (int second = 1; second <= 12; ++second) {
    RgbImage shot = runner_.Shot(std::to_string(second) + ".png");
    // Black is right only until slot 0 is first picked, since other picks draw nothing at this
    // depth. After that a pick that cannot be shown must leave the picture standing.
    if (shot.bytes == black.bytes) {
      EXPECT_FALSE(sawPicture) << "a picture once shown stays until the next is drawn";
      continue;
    }
    // The first picture seen becomes the measure for all later shots, so a second, different
    // picture fails the comparison below.
    if (!sawPicture) first = shot;
    sawPicture = true;
    EXPECT_EQ(shot.bytes, first.bytes) << "second " << second;
  }
  // Without this, a run that stayed black throughout would pass the loop.
  EXPECT_TRUE(sawPicture);
  std::vector<int> picks = PickedPictures(1, 12);
  // Checks the seed rather than the saver: if slot 0 were not among the twelve picks, a black
  // screen would be the right result and the test would prove nothing.
  EXPECT_NE(std::count(picks.begin(), picks.end(), 0), 0) << "the seed never picks slot 0";
}

}  // namespace
}  // namespace win16
