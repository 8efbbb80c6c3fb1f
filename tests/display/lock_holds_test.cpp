// The lock against another X client: events it sends, what it does to the saver's windows, its
// grabs and focus changes, an open configuration dialog, signals, and a lock folder of another
// user's. None of them opens the lock.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "display/program_on_display.h"
#include "display/screen_checks.h"
#include "password/password_encoding.h"

namespace win16 {
namespace {

constexpr const char* kPassword = "Secret";

// The bands above and below the centred picture: black while the saver covers the screen,
// whatever the show or a password dialog draws in the middle.
bool Covered(const RgbImage& shot) {
  return shot.width == kXScreenWidth && AllBlack(shot, XArea{0, 0, kXScreenWidth, 140}) &&
         AllBlack(shot, XArea{0, 628, kXScreenWidth, 140});
}

class LockHolds : public ProgramDisplayTest {
 protected:
  void SetUp() override {
    ProgramDisplayTest::SetUp();
    if (IsSkipped()) return;
    x().Xdotool({"mousemove", "400", "300"});
  }

  void Protect(bool withPassword = true) {
    char encoded[16];
    std::strcpy(encoded, withPassword ? kPassword : "");
    EncodePassword(encoded);
    runner.WriteProfile("control.ini", std::string("[ScreenSaver.Quorvellandine]\n=1\n") +
                                           "[ScreenSaver.Quorvella]\nSeconds=1\n=" + encoded +
                                           "\n");
  }

  RunningProgram StartSaver(const RunOptions* options = nullptr) {
    RunningProgram saver = options ? runner.Start({"/s"}, std::nullopt, *options) : Start({"/s"});
    EXPECT_TRUE(PollUntil([&] { return Covered(x().Screenshot()); }))
        << "the saver never covered the screen";
    return saver;
  }

  // The saver's window under the pointer: the one that shows the screen and holds the grabs.
  std::string SaverWindow() {
    std::istringstream shell(x().Xdotool({"getmouselocation", "--shell"}));
    for (std::string line; std::getline(shell, line);) {
      if (line.starts_with("WINDOW=")) return line.substr(7);
    }
    return "";
  }

  // Whether a client holds the keyboard or the pointer.
  bool Held(const char* what) { return x().Run({X_TEST_WINDOW, "held", what}).out == "held\n"; }

  // Whether the window is shown over the whole screen.
  bool CoversAll(const std::string& window) {
    const std::string info = x().Run({"xwininfo", "-id", window}).out;
    return info.find("IsViewable") != std::string::npos &&
           info.find("-geometry 1024x768+0+0") != std::string::npos;
  }

  RunResult Unlock(RunningProgram& saver) {
    x().Xdotool({"key", "space"});
    x().Xdotool({"type", "secret"});
    x().Xdotool({"key", "Return"});
    return ExpectEndsWith(saver, 0);
  }

  static void ExpectRunsOn(RunningProgram& saver) {
    const std::optional<RunResult> ended = saver.WaitFor(std::chrono::milliseconds(1500));
    EXPECT_FALSE(ended) << *ended;
  }

  static RunResult ExpectEndsWith(RunningProgram& saver, int status) {
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    EXPECT_TRUE(ended) << "the saver did not end";
    if (!ended) return RunResult{};
    EXPECT_EQ(ended->status, status) << *ended;
    return *ended;
  }
};

// Any client may send any event to any window; only the server's own reach the saver.
TEST_F(LockHolds, KeysAndButtonsThatAnotherClientSendsAreIgnored) {
  runner.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=1\n");
  RunningProgram saver = StartSaver();
  const std::string window = SaverWindow();
  ASSERT_FALSE(window.empty());
  x().Xdotool({"key", "--window", window, "a"});
  x().Xdotool({"type", "--window", window, "secret"});
  x().Xdotool({"click", "--window", window, "1"});
  ExpectRunsOn(saver);
  x().Xdotool({"key", "a"});
  ExpectEndsWith(saver, 0);
}

// Each time the window is put back at once (a destroyed one made anew), and the grabs taken
// again. WINDOW stands for the saver's window in the command, POPUP for a white window that
// opened before the saver, in the band above the picture.
TEST_F(LockHolds, WhatAnotherClientDoesToTheSaversWindowIsUndone) {
  const auto [popupHelper, popup] =
      x().StartClientReadingLine({X_TEST_WINDOW, "popup", "300", "100", "0", "0"});
  ASSERT_FALSE(popup.empty());
  const std::vector<std::vector<std::string>> changes = {
      {"xdotool", "windowraise", "POPUP"},
      {"xdotool", "windowunmap", "WINDOW"},
      {"xdotool", "windowsize", "WINDOW", "1", "1"},
      {"xdotool", "windowmove", "WINDOW", "300", "300"},
      {X_TEST_WINDOW, "reparent", "WINDOW"},
      {X_TEST_WINDOW, "destroy", "WINDOW"},
  };
  for (std::vector<std::string> change : changes) {
    SCOPED_TRACE(change[1]);
    Protect();
    RunningProgram saver = StartSaver();
    const std::string window = SaverWindow();
    ASSERT_FALSE(window.empty());
    std::replace(change.begin(), change.end(), std::string("WINDOW"), window);
    std::replace(change.begin(), change.end(), std::string("POPUP"), popup);
    const auto [helper, said] = x().StartClientReadingLine(change);
    const bool destroyed = change[1] == "destroy";
    EXPECT_TRUE(PollUntil([&] {
      const std::string now = SaverWindow();
      return (destroyed ? now != window : now == window) && CoversAll(now) &&
             Covered(x().Screenshot());
    })) << "the window was not put back";
    EXPECT_TRUE(PollUntil([&] { return Held("keyboard") && Held("pointer"); }))
        << "the grabs were not taken again";
    x().EndClient(helper);
    saver.Signal(SIGTERM);
    ExpectEndsWith(saver, 128 + SIGTERM);
  }
}

// Under openbox the new window takes the focus; the saver, holding the keyboard, takes no
// deactivation from it. With no password stored, Return in an open dialog would unlock: here
// the first Return only opens the dialog.
TEST_F(LockHolds, AFocusChangeByAnotherWindowIsNoDeactivation) {
  x().StartClient({"openbox"});
  ASSERT_TRUE(PollUntil([&] {
    return x().Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
           std::string::npos;
  })) << "openbox never took the screen";
  Protect(false);
  RunningProgram saver = StartSaver();
  const auto [helper, window] =
      x().StartClientReadingLine({X_TEST_WINDOW, "window", "300", "200", "100", "100"});
  ASSERT_FALSE(window.empty());
  x().Run({"xdotool", "windowfocus", window});
  ExpectRunsOn(saver);
  x().Xdotool({"key", "Return"});
  ExpectRunsOn(saver);
  x().Xdotool({"key", "Return"});
  ExpectEndsWith(saver, 0);
}

// The screen is covered at once; the saver says so once and takes the input when it is free.
TEST_F(LockHolds, AGrabHeldAtTheStartIsWaitedForWithTheScreenCovered) {
  for (const char* held : {"keyboard", "pointer"}) {
    SCOPED_TRACE(held);
    Protect();
    const auto [helper, grabbed] = x().StartClientReadingLine({X_TEST_WINDOW, "grab", held});
    ASSERT_EQ(grabbed, "grabbed");
    RunningProgram saver = StartSaver();
    ExpectRunsOn(saver);
    x().EndClient(helper);
    const RunResult ended = Unlock(saver);
    const std::string line = std::string("brindlemark: another program holds the ") + held;
    EXPECT_EQ(ended.err.find(line), 0u) << ended;
    EXPECT_EQ(std::count(ended.err.begin(), ended.err.end(), '\n'), 1) << ended;
  }
}

TEST_F(LockHolds, AnOpenConfigurationDialogDoesNotKeepTheLockFromStarting) {
  Protect();
  RunningProgram dialog = Start({"/c"});
  ASSERT_EQ(WindowsTitled("Quorvellandine").size(), 1u);
  RunningProgram saver = StartSaver();
  ExpectRunsOn(saver);
  Unlock(saver);
  dialog.Signal(SIGTERM);
  ExpectEndsWith(dialog, 128 + SIGTERM);
}

// Cleaned up first (the screen shows the desktop again), then ended as killed by the signal,
// which a launcher tells from an unlock.
TEST_F(LockHolds, ASignalEndsItAsKilledByThatSignal) {
  for (const int signal : {SIGTERM, SIGINT}) {
    Protect();
    RunningProgram saver = StartSaver();
    saver.Signal(signal);
    ExpectEndsWith(saver, 128 + signal);
    EXPECT_TRUE(PollUntil([&] {
      const RgbImage shot = x().Screenshot();
      return shot.width == kXScreenWidth && shot.At(0, 0) == (RgbColor{255, 255, 255});
    })) << "the saver's windows stayed";
  }
}

// Without XDG_RUNTIME_DIR the instances meet on the display itself: a folder in the temporary
// folder that another user made first under this user's name changes nothing.
TEST_F(LockHolds, ATemporaryLockFolderOfAnotherUserDoesNotKeepTheLockFromStarting) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const std::filesystem::path folder =
      runner.workDirectory() / ("win16-" + std::to_string(getuid()));
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms(0700));
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  Protect();
  RunOptions options;
  options.screen = std::nullopt;
  options.environment = {{"WIN16_DISPLAY", "sdl"},
                         {"DISPLAY", x().display()},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"XDG_RUNTIME_DIR", std::nullopt},
                         {"TMPDIR", runner.workDirectory().string()}};
  RunningProgram saver = StartSaver(&options);
  ExpectRunsOn(saver);
  Unlock(saver);
}

}  // namespace
}  // namespace win16
