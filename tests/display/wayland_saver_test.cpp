// Saver mode on Wayland, on a headless sway: every output covered with the picture on the first,
// the input that ends it, the input it keeps from other windows, the lock, a compositor that
// goes away, and swayidle starting it.
#include <unistd.h>

#include "display/module_pictures.h"
#include "display/program_on_display.h"
#include "display/screen_checks.h"
#include "display/sway_session.h"

namespace win16 {
namespace {

constexpr POINT kPictureAt{192, 144};  // a 640 × 480 picture centred on 1024 × 768
constexpr XArea kFirstOutput{0, 0, kSwayFirstWidth, kSwayFirstHeight};

class SaverOnSway : public SwayTest {
 protected:
  void SetUp() override {
    SwayTest::SetUp();
    if (IsSkipped()) return;
    runner.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=1\n");
  }

  // Starts the saver and waits until it covers the first output.
  RunningProgram StartSaver() {
    RunningProgram saver = Start({"/s"});
    EXPECT_TRUE(PollUntil([&] { return AllBlack(sway().Screenshot("HEADLESS-1")); }))
        << "the first output never turned black";
    return saver;
  }

  bool ShowsAPicture() {
    return ShowsAnyPicture(sway().Screenshot("HEADLESS-1"), pictures_, kPictureAt, kFirstOutput);
  }

  // wtype makes a keyboard of its own for each run: the pause lets the saver take it before the
  // key comes.
  void Type(const std::string& text) {
    EXPECT_EQ(sway().Run({"wtype", "-s", "300", text}).status, 0) << "wtype failed";
  }
  void PressKey(const std::string& key) {
    EXPECT_EQ(sway().Run({"wtype", "-s", "300", "-k", key}).status, 0) << "wtype failed";
  }

  static void ExpectEndsWith(RunningProgram& saver, int status) {
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "the saver did not end";
    EXPECT_EQ(ended->status, status) << *ended;
  }

  // Starts the protected saver and types six characters after a key: the dialog shows centred
  // as the headless host draws it at the look's `scale`, and the right password ends the saver.
  void ExpectTheDialogThenUnlock(int scale) {
    const std::optional<RgbImage> reference = PasswordDialogReference(scale);
    ASSERT_TRUE(reference);
    const XArea dialog = DialogIn(*reference);
    const POINT at = CentredOn(dialog, kSwayFirstWidth, kSwayFirstHeight);
    runner.WriteProfile("control.ini", ProtectedProfile("Secret"));
    RunningProgram saver = StartSaver();
    PressKey("space");
    Type("secret");
    EXPECT_TRUE(PollUntil([&] {
      return Shows(sway().Screenshot("HEADLESS-1"), at, *reference, dialog);
    })) << "the dialog with six stars in its field never showed at "
        << at.x << ", " << at.y;
    EXPECT_FALSE(saver.WaitFor(std::chrono::milliseconds(0)))
        << "the saver ended before the password";
    PressKey("Return");
    ExpectEndsWith(saver, 0);
  }

  std::vector<Picture> pictures_ = ModulePictures();
};

TEST_F(SaverOnSway, CoversEveryOutputWithThePictureOnTheFirstAndAKeyEndsIt) {
  ASSERT_TRUE(sway().AddOutput()) << "sway did not add the second output";
  RunningProgram saver = StartSaver();
  EXPECT_TRUE(PollUntil([&] { return ShowsAPicture(); }))
      << "no picture appeared at (192, 144) of the first output";
  EXPECT_TRUE(AllBlack(sway().Screenshot("HEADLESS-2"))) << "the second output is not black";
  PressKey("space");
  ExpectEndsWith(saver, 0);
}

// The keyboard is there before the show, as on a desktop: sway 1.7 gives a keyboard plugged in
// during the show to the focused window beneath the layers, whatever holds the input. So the
// key is typed by a wtype started first, which types it after a pause.
TEST_F(SaverOnSway, AWindowOpenedDuringTheShowGetsNoKeys) {
  constexpr int kTypeAfterMs = 4000;
  const auto typing = std::chrono::steady_clock::now();
  sway().StartClient({"wtype", "-s", std::to_string(kTypeAfterMs), "a"});
  RunningProgram saver = StartSaver();
  const pid_t window = sway().StartClient({WAYLAND_TEST_CLIENT, "window"});
  ASSERT_EQ(sway().ReadLine(window), "window");
  ASSERT_LT(std::chrono::steady_clock::now() - typing, std::chrono::milliseconds(kTypeAfterMs))
      << "the window opened after the key came";
  ExpectEndsWith(saver, 0);
  EXPECT_EQ(sway().ClientOutput(window), "") << "the window got keys during the show";
}

TEST_F(SaverOnSway, APointerMoveOfMoreThanThreePixelsEndsIt) {
  int moves = -1;
  const pid_t pointer = sway().StartClient({WAYLAND_TEST_CLIENT, "pointer"}, &moves);
  ASSERT_EQ(sway().ReadLine(pointer), "pointer");
  RunningProgram saver = StartSaver();
  ASSERT_TRUE(PollUntil([&] { return ShowsAPicture(); }));
  ASSERT_GT(::write(moves, "2 0\n", 4), 0);
  EXPECT_FALSE(saver.WaitFor(std::chrono::milliseconds(1000))) << "a move of 2 pixels ended it";
  ASSERT_GT(::write(moves, "4 0\n", 4), 0);
  ExpectEndsWith(saver, 0);
  ::close(moves);
}

TEST_F(SaverOnSway, WithProtectionThePasswordDialogShowsAndThePasswordEndsIt) {
  ExpectTheDialogThenUnlock(1);
}

// On an output of scale 2 the screen is the output's pixels and the dialog over the show is
// drawn at that scale.
TEST_F(SaverOnSway, OnAnOutputOfScaleTwoThePasswordDialogIsTwiceAsLarge) {
  sway().Swaymsg({"output", "HEADLESS-1", "scale", "2"});
  ExpectTheDialogThenUnlock(2);
}

TEST_F(SaverOnSway, TheCompositorGoneEndsItWithStatusTwo) {
  RunningProgram saver = StartSaver();
  sway().Kill();
  const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the saver did not end when sway went away";
  EXPECT_EQ(ended->status, 2) << *ended;
  EXPECT_NE(ended->err.find("the Wayland display"), std::string::npos) << *ended;
  EXPECT_NE(ended->err.find("has gone away"), std::string::npos) << *ended;
}

TEST_F(SaverOnSway, SwayidleStartsItAfterTheIdleTimeout) {
  // swayidle runs the saver through the shell, in the test's world of its own.
  const std::string saver =
      "WIN16_DISPLAY=sdl WIN16_PROFILE_DIR=" + runner.profileDirectory().string() +
      " XDG_RUNTIME_DIR=" + runner.runtimeDirectory().string() +
      " XDG_DATA_HOME=" + runner.dataDirectory().string() + " " + BRINDLEMARK_EXE + " /s";
  sway().StartClient({"swayidle", "-w", "timeout", "1", saver});
  EXPECT_TRUE(PollUntil([&] { return ShowsAPicture(); }))
      << "swayidle never started the saver after a second's idle time";
  PressKey("space");
  EXPECT_TRUE(PollUntil([&] { return !AllBlack(sway().Screenshot("HEADLESS-1")); }))
      << "the saver swayidle started did not end on a key";
}

}  // namespace
}  // namespace win16
