// An idle launcher from Debian starting saver mode, as a user sets it up: xautolock runs
// "brindlemark /s" once the display has been idle for its time, and a key ends the saver.
// xautolock's shortest idle time is a minute, so these tests carry the label "long" and run
// only in `scripts/test.sh --long`.
#include <signal.h>

#include <string>

#include "display/x_server.h"
#include "support/command.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// A minute of idle time, then xautolock's next look at the clock, which comes every few seconds.
constexpr auto kIdleLauncherLimit = std::chrono::seconds(150);
constexpr auto kSaverEndLimit = std::chrono::seconds(10);

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

bool ScreenCovered(const RgbImage& shot) {
  constexpr RgbColor kBlack{0, 0, 0};
  if (shot.width != kXScreenWidth) return false;
  const int right = shot.width - 1;
  const int bottom = shot.height - 1;
  return shot.At(0, 0) == kBlack && shot.At(right, 0) == kBlack && shot.At(0, bottom) == kBlack &&
         shot.At(right, bottom) == kBlack;
}

class IdleLauncherLongTest : public RealDisplayTest {
 protected:
  // The locker that the launcher runs: the saver in a world of its own, its process id and
  // then its exit status written where the test can see them.
  std::string Locker() {
    const fs::path script = files / "locker.sh";
    WriteFileText(script, "WIN16_DISPLAY=sdl WIN16_PROFILE_DIR=" + Quoted(profiles.path()) +
                              " XDG_RUNTIME_DIR=" + Quoted(runtime.path()) + " " +
                              Quoted(BRINDLEMARK_EXE) + " /s &\n" + "echo $! > " +
                              Quoted(pidFile()) + "\nwait $!\necho $? > " + Quoted(statusFile()) +
                              "\n");
    return "sh " + Quoted(script);
  }
  fs::path pidFile() const { return files / "saver.pid"; }
  fs::path statusFile() const { return files / "saver.status"; }

  // A saver that the test leaves running is ended with it.
  void TearDown() override {
    const std::optional<std::string> pid = ReadFileText(pidFile());
    if (pid && !fs::exists(statusFile())) kill(std::stoi(*pid), SIGKILL);
  }

  TempDir files{"launcher"};
  TempDir profiles{"profiles"};
  TempDir runtime{"runtime"};
};

TEST_F(IdleLauncherLongTest, XautolockStartsTheSaverWhenIdleAndAKeyEndsIt) {
  if (!OnPath("xautolock")) {
    GTEST_SKIP() << "xautolock is not installed (scripts/bootstrap.sh installs it)";
  }
  x().StartClient({"xautolock", "-time", "1", "-locker", Locker()});
  ASSERT_TRUE(PollUntil([&] { return fs::exists(pidFile()); }, kIdleLauncherLimit))
      << "xautolock never started the saver";
  ASSERT_TRUE(PollUntil([&] { return ScreenCovered(x().Screenshot()); }))
      << "the saver never covered the screen";
  EXPECT_FALSE(fs::exists(statusFile())) << "the saver ended by itself";

  x().Xdotool({"key", "space"});
  ASSERT_TRUE(PollUntil([&] { return fs::exists(statusFile()); }, kSaverEndLimit))
      << "the key did not end the saver";
  EXPECT_EQ(ReadFileText(statusFile()), "0\n");
}

}  // namespace
}  // namespace win16
