// The configuration dialog on Wayland, through SDL on a headless sway: it shows as a window of
// its own and takes typing.
#include <csignal>

#include "display/program_on_display.h"
#include "display/sway_session.h"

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

// A compositor that goes away ends the dialog as it ends the saver, not as a dialog closed.
TEST_F(DialogOnSway, TheCompositorGoneEndsItWithStatusTwo) {
  RunningProgram dialog = Start({"/c"});
  ASSERT_TRUE(DialogShows(sway())) << "the dialog never showed in the middle of the output";
  sway().Kill();
  const std::optional<RunResult> ended = dialog.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the dialog did not end when sway went away";
  EXPECT_EQ(ended->status, 2) << *ended;
  EXPECT_NE(ended->err.find("the Wayland display \"" + sway().socket() + "\" has gone away\n"),
            std::string::npos)
      << *ended;
}

// On an output of scale 2 the dialog shows twice as wide: sway draws the window at the output's
// scale. Its width is read along the output's middle row, against the background at its edge.
TEST_F(DialogOnSway, FollowsTheOutputsScale) {
  sway().Swaymsg({"output", "HEADLESS-1", "scale", "2"});
  RunningProgram dialog = Start({"/c"});
  constexpr int kDialogWidth = 314;  // at scale 1
  int width = 0;
  EXPECT_TRUE(PollUntil([&] {
    const RgbImage shot = sway().Screenshot("HEADLESS-1");
    if (shot.width != kSwayFirstWidth) return false;
    const int y = kSwayFirstHeight / 2;
    width = 0;
    for (int x = 0; x < shot.width; ++x) width += shot.At(x, y) != shot.At(0, y);
    return width == 2 * kDialogWidth;
  })) << "the dialog shows "
      << width << " pixels wide, not " << 2 * kDialogWidth;
  dialog.Signal(SIGTERM);
  EXPECT_TRUE(dialog.WaitFor(kProgramEndLimit));
}

}  // namespace
}  // namespace win16
