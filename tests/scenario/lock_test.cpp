// The lock through the program: a saver with the protection flag set asks for the password
// before it closes, and stays up whenever it is not given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "password/password_encoding.h"
#include "support/golden.h"
#include "support/pictures.h"
#include "support/process_runner.h"

namespace win16 {
namespace {

constexpr int kStillRunning = 124;
constexpr const char* kProtected = "[ScreenSaver.Quorvellandine]\n=1\n";

// Whatever covers part of the saver's black screen, as the smallest rectangle round it.
struct Extent {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
};

Extent NonBlackExtent(const RgbImage& image) {
  Extent extent{image.width, image.height, 0, 0, true};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
      if (image.bytes[at] == 0 && image.bytes[at + 1] == 0 && image.bytes[at + 2] == 0) continue;
      extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x + 1),
                std::max(extent.bottom, y + 1), false};
    }
  }
  return extent;
}

class LockTest : public ::testing::Test {
 protected:
  LockTest() { Fresh(); }

  // A new world for the next run: new profile, runtime and working directories.
  void Fresh() {
    runner_.emplace();
    runner_->WriteProfile("control.ini", kProtected);
  }

  // The steps run within the first second, while the saver's screen is still black.
  RunResult Save(const std::string& script, const std::string& faults = "") {
    RunOptions options;
    if (!faults.empty()) options.environment.emplace_back("WIN16_FAULTS", faults);
    return runner_->Run({"/s"}, "wait 50\n" + script, options);
  }
  bool ShowsADialog(const std::string& shot) { return !NonBlackExtent(runner_->Shot(shot)).empty; }
  void StorePassword(const char* typed) {
    char encoded[32];
    std::strcpy(encoded, typed);
    EncodePassword(encoded);
    runner_->WriteProfile("control.ini",
                          std::string(kProtected) + "[ScreenSaver.Quorvella]\n=" + encoded + "\n");
  }

  std::optional<ProcessRunner> runner_;
};

TEST_F(LockTest, AKeyAsksForThePasswordCentredOverTheSaverAndMasksIt) {
  RunResult result = Save("key SPACE\ntype secret\nshot asked.png\n");
  EXPECT_EQ(result.status, kStillRunning) << result;
  RgbImage shot = runner_->Shot("asked.png");
  Extent dialog = NonBlackExtent(shot);
  ASSERT_FALSE(dialog.empty);
  EXPECT_LE(std::abs(dialog.left - (shot.width - dialog.right)), 1);
  EXPECT_LE(std::abs(dialog.top - (shot.height - dialog.bottom)), 1);
  EXPECT_TRUE(WindowsMatchGolden(shot, "lock_enter_password"));
}

// On a display of scale 2 the dialog over the show is twice as wide and high, centred as ever.
TEST_F(LockTest, AtScaleTwoThePasswordDialogIsTwiceAsLarge) {
  RunOptions scaled;
  scaled.screen = "1280x960x8";
  scaled.environment = {{"WIN16_SCALE", "2"}};
  const std::string script = "wait 50\nkey SPACE\ntype secret\nshot asked.png\n";
  ASSERT_EQ(runner_->Run({"/s"}, script).status, kStillRunning);
  const Extent small = NonBlackExtent(runner_->Shot("asked.png"));
  RunResult result = runner_->Run({"/s"}, script, scaled);
  EXPECT_EQ(result.status, kStillRunning) << result;
  const RgbImage shot = runner_->Shot("asked.png");
  const Extent large = NonBlackExtent(shot);
  EXPECT_EQ(large.right - large.left, 2 * (small.right - small.left));
  EXPECT_EQ(large.bottom - large.top, 2 * (small.bottom - small.top));
  EXPECT_LE(std::abs(large.left - (shot.width - large.right)), 1);
  EXPECT_TRUE(WindowsMatchGolden(shot, "lock_enter_password_scale2"));
}

TEST_F(LockTest, WhatTheDialogDoesWithTheSaver) {
  struct Case {
    const char* what;
    std::string script;
    int status;
    bool dialogAtEnd;  // the last shot, end.png, shows a dialog
  };
  const Case cases[] = {
      {"no password stored: the empty entry closes", "key SPACE\nkey RETURN\n", 0, false},
      {"a wrong entry: the notice, then the saver again",
       "key SPACE\ntype abc\nkey RETURN\nshot notice.png\nkey RETURN\nwait 10\nshot end.png\n",
       kStillRunning, false},
      {"Escape: the saver again", "key SPACE\nkey ESCAPE\nwait 10\nshot end.png\n", kStillRunning,
       false},
      {"Alt+F4 closes neither", "key SPACE\nkey alt+F4\nwait 10\nshot end.png\n", kStillRunning,
       true},
      {"a move of more than 3 pixels asks", "move 100 100\nmove 104 100\nshot end.png\n",
       kStillRunning, true},
  };
  for (const Case& entry : cases) {
    Fresh();
    RunResult result = Save(entry.script);
    EXPECT_EQ(result.status, entry.status) << entry.what << "\n" << result;
    if (entry.status == kStillRunning) {
      EXPECT_EQ(ShowsADialog("end.png"), entry.dialogAtEnd) << entry.what;
    }
    if (entry.script.find("notice.png") != std::string::npos) {
      EXPECT_TRUE(WindowsMatchGolden(runner_->Shot("notice.png"), "lock_wrong_password"));
    }
  }
}

TEST_F(LockTest, TheStoredPasswordInAnotherLetterCaseCloses) {
  StorePassword("Lantern");
  EXPECT_EQ(Save("key SPACE\ntype lANTERN\nkey RETURN\n").status, 0);
  Fresh();
  StorePassword("Lantern");
  EXPECT_EQ(Save("key SPACE\ntype lantern1\nkey RETURN\nkey RETURN\n").status, kStillRunning);
}

// Once the dialog cannot be made, nobody was asked: the saver stays, and the next key asks.
TEST_F(LockTest, ADialogThatCannotBeMadeKeepsTheSaverAndTheNextKeyAsksAgain) {
  for (const char* fault : {"CreateDialog:0:1", "DialogTemplate:0:1"}) {
    Fresh();
    RunResult result =
        Save("key SPACE\nwait 10\nshot stays.png\nkey SPACE\nshot asks.png\nkey RETURN\n", fault);
    EXPECT_EQ(result.status, 0) << fault << "\n" << result;
    EXPECT_FALSE(ShowsADialog("stays.png")) << fault;
    EXPECT_TRUE(ShowsADialog("asks.png")) << fault;
  }
}

// After each dialog that did not unlock, a pause that doubles from a second up to half a
// minute: input before its end asks nothing, so the right password typed then is not taken.
TEST_F(LockTest, EachRefusedDialogPausesTheNextOneLongerUpToHalfAMinute) {
  const std::string wrong = "key SPACE\ntype guess\nkey RETURN\nkey RETURN\n";
  const std::string right = "key SPACE\ntype secret\nkey RETURN\n";
  struct Case {
    const char* what;
    std::string script;
    int status;
  };
  std::string sevenWrong;
  for (const int pause : {1000, 2000, 4000, 8000, 16000, 30000}) {
    sevenWrong += wrong + "wait " + std::to_string(pause) + "\n";
  }
  sevenWrong += wrong;
  const Case cases[] = {
      {"at once after a wrong password", wrong + right, kStillRunning},
      {"a second after it", wrong + "wait 1000\n" + right, 0},
      {"after Escape, as after a wrong password", "key SPACE\nkey ESCAPE\n" + right, kStillRunning},
      {"the second pause is two seconds", wrong + "wait 1000\n" + wrong + "wait 1999\n" + right,
       kStillRunning},
      {"two seconds after the second", wrong + "wait 1000\n" + wrong + "wait 2000\n" + right, 0},
      {"the seventh pause is half a minute still", sevenWrong + "wait 29999\n" + right,
       kStillRunning},
      {"half a minute after the seventh", sevenWrong + "wait 30000\n" + right, 0},
  };
  for (const Case& entry : cases) {
    Fresh();
    StorePassword("Secret");
    RunResult result = Save(entry.script);
    EXPECT_EQ(result.status, entry.status) << entry.what << "\n" << result;
  }
}

TEST_F(LockTest, ABadFaultSettingIsAHostError) {
  for (const char* faults : {"NoSuchFault", "CreateDialog:x", "CreateDialog:1:", "CreateDialog:-1",
                             "CreateDialog,", "CreateDialog:0:1:2"}) {
    RunResult result = Save("key SPACE\n", faults);
    EXPECT_EQ(result.status, 2) << faults;
    EXPECT_NE(result.err.find("WIN16_FAULTS"), std::string::npos) << result;
  }
}

}  // namespace
}  // namespace win16
