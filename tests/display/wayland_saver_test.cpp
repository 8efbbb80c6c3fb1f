// Saver mode on Wayland, on a headless sway: every output covered with the picture on the first,
// the input that ends it, the input it keeps from other windows, the lock, a compositor that
// goes away, and swayidle starting it.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "display/module_pictures.h"
#include "display/program_on_display.h"
#include "display/screen_checks.h"
#include "display/sway_session.h"

namespace win16 {
namespace {

constexpr POINT kPictureAt{192, 144};  // a 640 × 480 picture centred on 1024 × 768
constexpr XArea kFirstOutput{0, 0, kSwayFirstWidth, kSwayFirstHeight};

// The first and the last pixel that is not black along the shot's middle row, then along its
// middle column. The output's last column and row are left aside: at a fractional scale sway
// 1.7 leaves whatever was there in the last one a surface of the output's size half covers.
std::array<int, 4> LitThroughTheMiddle(const RgbImage& shot) {
  std::array<int, 4> extent{-1, -1, -1, -1};
  for (int x = 0; x < shot.width - 1; ++x) {
    if (shot.At(x, shot.height / 2) == kBlack) continue;
    if (extent[0] < 0) extent[0] = x;
    extent[1] = x;
  }
  for (int y = 0; y < shot.height - 1; ++y) {
    if (shot.At(shot.width / 2, y) == kBlack) continue;
    if (extent[2] < 0) extent[2] = y;
    extent[3] = y;
  }
  return extent;
}

// Whether every pixel of the shot outside `area` is black.
bool BlackOutside(const RgbImage& shot, const XArea& area) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!inside && shot.At(x, y) != kBlack) return false;
    }
  }
  return shot.width > 0;
}

class SaverOnSway : public SwayTest {
 protected:
  void SetUp() override {
    SwayTest::SetUp();
    if (IsSkipped()) return;
    runner.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=1\n");
  }

  // Starts the saver and waits until it covers the first output.
  RunningProgram StartSaver(
      std::vector<std::pair<std::string, std::optional<std::string>>> more = {}) {
    RunningProgram saver = Start({"/s"}, std::move(more));
    EXPECT_TRUE(PollUntil([&] { return AllBlack(sway().Screenshot("HEADLESS-1")); }))
        << "the first output never turned black";
    return saver;
  }

  bool ShowsAPicture() {
    return ShowsAnyPicture(sway().Screenshot("HEADLESS-1"), pictures_, kPictureAt, kFirstOutput);
  }

  // A picture in its place, and every pixel of the first output round it black.
  bool ShowsAPictureAlone() {
    const RgbImage shot = sway().Screenshot("HEADLESS-1");
    const XArea picture{kPictureAt.x, kPictureAt.y, pictures_.front().width,
                        pictures_.front().height};
    return ShowsAnyPicture(shot, pictures_, kPictureAt, kFirstOutput) &&
           BlackOutside(shot, picture);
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
  // DISPLAY names an X display as well, as under XWayland: the saver shows on Wayland all the
  // same.
  RunningProgram saver = StartSaver({{"DISPLAY", ":97"}});
  EXPECT_TRUE(PollUntil([&] { return ShowsAPictureAlone(); }))
      << "no picture appeared at (192, 144) of the first output with all round it black";
  EXPECT_TRUE(AllBlack(sway().Screenshot("HEADLESS-2"))) << "the second output is not black";
  PressKey("space");
  ExpectEndsWith(saver, 0);
}

// The screen keeps the size it started with; each change of the outputs shows at once: a new
// output black to its edges, the picture pixel for pixel on an output scaled to 2, centred again
// on an output that grew, and at its whole size once the scale is 1.5.
TEST_F(SaverOnSway, FollowsTheOutputsAsTheyAreAddedScaledAndResized) {
  RunningProgram saver = StartSaver();
  ASSERT_TRUE(PollUntil([&] { return ShowsAPicture(); }));
  ASSERT_TRUE(sway().AddOutput()) << "sway did not add the second output";
  EXPECT_TRUE(PollUntil([&] { return AllBlack(sway().Screenshot("HEADLESS-2")); }))
      << "the output added during the show is not black";
  sway().Swaymsg({"output", "HEADLESS-1", "scale", "2"});
  EXPECT_TRUE(PollUntil([&] { return ShowsAPictureAlone(); }))
      << "no sharp picture at (192, 144), all round it black, once the first output's scale is 2";
  sway().Swaymsg({"output", "HEADLESS-1", "mode", "1280x1024"});
  EXPECT_TRUE(PollUntil([&] {
    return ShowsAnyPicture(sway().Screenshot("HEADLESS-1"), pictures_, POINT{320, 272},
                           XArea{0, 0, 1280, 1024});
  })) << "the picture is not centred on the first output grown to 1280 × 1024";
  // sway tells its clients 2 for a scale of 1.5 and draws what they give at 1.5, a pixel more
  // or less each way.
  sway().Swaymsg({"output", "HEADLESS-1", "scale", "1.5"});
  std::array<int, 4> extent{};
  EXPECT_TRUE(PollUntil([&] {
    extent = LitThroughTheMiddle(sway().Screenshot("HEADLESS-1"));
    const std::array<int, 4> picture{320, 320 + 639, 272, 272 + 479};
    return std::equal(extent.begin(), extent.end(), picture.begin(),
                      [](int shown, int expected) { return std::abs(shown - expected) <= 1; });
  })) << "at scale 1.5 the middle row is lit from "
      << extent[0] << " to " << extent[1] << " and the middle column from " << extent[2] << " to "
      << extent[3] << ", not as the picture at (320, 272)";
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
