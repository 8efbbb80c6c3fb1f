// The saver's side of ext-session-lock-v1, against the small compositor of lock_test_server.h:
// the lock taken with one lock surface on every output, the password dialog on the first, the
// session unlocked only after the right password, the screen moved to the next output when the
// first goes, and the session left locked when the saver dies. Then a
// compositor that offers neither lock: a fullscreen window, and no password-protected saver.
#include <signal.h>

#include "display/lock_test_server.h"
#include "display/module_pictures.h"
#include "display/program_on_display.h"
#include "display/screen_checks.h"

namespace win16 {
namespace {

// evdev key codes of the keys typed.
constexpr std::uint32_t kSpace = 57;
constexpr std::uint32_t kReturn = 28;
constexpr std::uint32_t kSecret[] = {31, 18, 46, 19, 18, 20};  // s e c r e t

constexpr LockTestOutput kFirst{1024, 768};
constexpr LockTestOutput kSecond{800, 600};

// The saver in saver mode on the test compositor, and on no X display.
RunningProgram StartOn(ProcessRunner& runner, LockTestServer& server) {
  RunOptions options;
  options.screen = std::nullopt;
  options.environment = {
      {"WIN16_DISPLAY", "sdl"}, {"WAYLAND_DISPLAY", server.socket()}, {"DISPLAY", std::nullopt}};
  return runner.Start({"/s"}, std::nullopt, options);
}

class SessionLock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.failure().empty()) GTEST_SKIP() << server.failure();
    runner.WriteProfile("control.ini", ProtectedProfile("Secret"));
  }

  RunningProgram StartSaver() {
    RunningProgram saver = StartOn(runner, server);
    EXPECT_TRUE(server.Serve([&] { return server.locked() && server.HasKeyboard(); }))
        << "the session was never locked";
    return saver;
  }

  LockTestServer server{{kFirst, kSecond}};
  ProcessRunner runner;
};

TEST_F(SessionLock, OneLockSurfaceAnOutputTheDialogOnTheFirstAndTheRightPasswordUnlocks) {
  const std::optional<RgbImage> reference = PasswordDialogReference();
  ASSERT_TRUE(reference);
  const XArea dialog = DialogIn(*reference);
  const POINT at = CentredOn(dialog, kFirst.width, kFirst.height);
  RunningProgram saver = StartSaver();
  EXPECT_EQ(server.LockSurfacesPerOutput(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(AllBlack(server.LockFrame(1))) << "the second output is not black";

  server.Tap(kSpace);
  for (std::uint32_t key : kSecret) server.Tap(key);
  EXPECT_TRUE(server.Serve([&] { return Shows(server.LockFrame(0), at, *reference, dialog); }))
      << "the dialog with six stars never showed on the first lock surface";
  EXPECT_FALSE(server.unlocked()) << "unlocked before the password was given";

  server.Tap(kReturn);
  EXPECT_TRUE(server.Serve([&] { return server.unlocked(); })) << "the password did not unlock";
  server.Serve([&] { return !server.HasClient(); });
  const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the saver did not end";
  EXPECT_EQ(ended->status, 0) << *ended;
}

// The first output unplugged, the screen shows on the one left at once, centred and cut to it
// (this compositor has no viewporter to scale it down), and the session stays locked.
TEST_F(SessionLock, WhenTheFirstOutputGoesTheScreenShowsOnTheNext) {
  RunningProgram saver = StartSaver();
  server.RemoveOutput(0);
  const std::vector<Picture> pictures = ModulePictures();
  const POINT at{192 - (kFirst.width - kSecond.width) / 2,
                 144 - (kFirst.height - kSecond.height) / 2};
  EXPECT_TRUE(server.Serve([&] {
    return ShowsAnyPicture(server.LockFrame(1), pictures, at,
                           XArea{0, 0, kSecond.width, kSecond.height});
  })) << "no picture at "
      << at.x << ", " << at.y << " of the output left";
  EXPECT_EQ(server.LockSurfacesPerOutput(), (std::vector<int>{0, 1}));
  EXPECT_FALSE(server.unlocked());
}

TEST_F(SessionLock, ASaverThatDiesLeavesTheSessionLocked) {
  RunningProgram saver = StartSaver();
  saver.Signal(SIGKILL);
  EXPECT_TRUE(server.Serve([&] { return !server.HasClient(); })) << "the saver never went";
  EXPECT_TRUE(server.lockAsked());
  EXPECT_FALSE(server.unlocked());
}

class NoHold : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  }

  RunningProgram StartSaver() {
    RunningProgram saver = StartOn(runner, server);
    EXPECT_TRUE(server.Serve([&] {
      const RgbImage frame = server.ToplevelFrame();
      return frame.width == kFirst.width && AllBlack(frame) && server.HasKeyboard();
    })) << "no black fullscreen window of the first output's size";
    return saver;
  }

  LockTestServer server{{kFirst, kSecond}, LockTestServer::Offers::XdgShellOnly};
  ProcessRunner runner;
};

TEST_F(NoHold, TheSaverShowsInAFullscreenWindowAndAKeyEndsIt) {
  RunningProgram saver = StartSaver();
  server.Tap(kSpace);
  server.Serve([&] { return !server.HasClient(); });
  const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the saver did not end";
  EXPECT_EQ(ended->status, 0) << *ended;
}

TEST_F(NoHold, APasswordProtectedSaverEndsWithStatusTwoRatherThanAsk) {
  runner.WriteProfile("control.ini", ProtectedProfile("Secret"));
  RunningProgram saver = StartSaver();
  server.Tap(kSpace);
  server.Serve([&] { return !server.HasClient(); });
  const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the saver did not end";
  EXPECT_EQ(ended->status, 2) << *ended;
  EXPECT_NE(ended->err.find("offers neither ext-session-lock-v1 nor wlr-input-inhibitor"),
            std::string::npos)
      << *ended;
}

}  // namespace
}  // namespace win16
