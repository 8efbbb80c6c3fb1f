// The configuration dialog on Wayland, through SDL on a headless sway: it shows as a window of
// its own and takes typing.
#include <csignal>

#include "display/program_on_display.h"
#include "display/sway_session.h"
#include "support/golden.h"

namespace win16 {
namespace {

constexpr RgbColor kWhite{255, 255, 255};

class DialogOnSway : public SwayTest {};

// sway floats the dialog's window in the middle of the output; its face is white there.
bool DialogShows(const SwaySession& sway) {
  return PollUntil([&] {
    const RgbImage shot = sway.Screenshot("HEADLESS-1");
    return shot.width == kSwayFirstWidth &&
           shot.At(kSwayFirstWidth / 2, kSwayFirstHeight / 2) == kWhite;
  });
}

TEST_F(DialogOnSway, ShowsAndTakesTyping) {
  runner.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=10\n");
  RunningProgram dialog = Start({"/c"});
  EXPECT_TRUE(DialogShows(sway())) << "the dialog never showed in the middle of the output";
  // One wtype for every key: each run brings a keyboard of its own, and its going takes the
  // focus with it.
  EXPECT_EQ(
      sway()
          .Run({"wtype", "-s", "300", "-k", "BackSpace", "-k", "BackSpace", "42", "-k", "Return"})
          .status,
      0);
  const std::optional<RunResult> ended = dialog.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "OK did not close the dialog";
  EXPECT_EQ(ended->status, 1) << *ended;
  EXPECT_EQ(runner.ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\nSeconds=42\n");
}

// An idle dialog ends on SIGTERM as on X: cleaned up, then as killed by the signal.
TEST_F(DialogOnSway, EndsOnTermination) {
  RunningProgram dialog = Start({"/c"});
  ASSERT_TRUE(DialogShows(sway())) << "the dialog never showed in the middle of the output";
  dialog.Signal(SIGTERM);
  const std::optional<RunResult> ended = dialog.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "SIGTERM did not end the dialog";
  EXPECT_EQ(ended->status, 128 + SIGTERM) << *ended;
}

// What the headless host shows of the dialog at the look's scale 2, cut to the dialog.
RgbImage HeadlessDialogAtScaleTwo() {
  ProcessRunner headless;
  RunOptions options;
  options.screen = "1024x768x8";
  options.environment = {{"WIN16_SCALE", "2"}};
  const RunResult run = headless.Run({"/c"}, "shot dialog.png\nkey ESCAPE\n", options);
  EXPECT_EQ(run.status, 1) << run;
  const RgbImage screen = headless.Shot("dialog.png");
  return Cropped(screen, AreaOffDesktop(screen));
}

// On an output of scale 2 the screen is the output's pixels and the dialog is drawn at the
// look's scale 2, shown pixel for pixel: twice as wide as at scale 1, with its text in the font
// of twice the size, as the headless host draws it, rather than doubled by the compositor.
TEST_F(DialogOnSway, FollowsTheOutputsScale) {
  sway().Swaymsg({"output", "HEADLESS-1", "scale", "2"});
  const RgbImage expected = HeadlessDialogAtScaleTwo();
  constexpr int kDialogWidth = 314;  // at scale 1
  ASSERT_EQ(expected.width, 2 * kDialogWidth);
  RunningProgram dialog = Start({"/c"});
  RgbImage shown;
  // The caret blinks in real time: sooner or later it stands as it does in the headless shot.
  EXPECT_TRUE(PollUntil([&] {
    const RgbImage shot = sway().Screenshot("HEADLESS-1");
    if (shot.width != kSwayFirstWidth) return false;
    shown = Cropped(shot, AreaOffDesktop(shot));
    return shown.width == expected.width && shown.height == expected.height &&
           shown.bytes == expected.bytes;
  })) << "the dialog shows "
      << shown.width << " × " << shown.height << " pixels, not as the headless host's "
      << expected.width << " × " << expected.height;
  dialog.Signal(SIGTERM);
  EXPECT_TRUE(dialog.WaitFor(kProgramEndLimit));
}

}  // namespace
}  // namespace win16
