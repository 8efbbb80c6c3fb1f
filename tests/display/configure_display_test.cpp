// Configuration mode on a real display: the dialog in a host window of its own, showing the
// stored delay, and what Return and Escape do to the settings file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display/program_on_display.h"
#include "support/png_reader.h"

namespace win16 {
namespace {

constexpr std::string_view kStored = "[ScreenSaver.Quorvella]\r\nSeconds=47\r\n";

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

class ConfigureOnDisplay : public ProgramDisplayTest {
 protected:
  void SetUp() override {
    ProgramDisplayTest::SetUp();
    if (IsSkipped()) return;
    runner.WriteProfile("control.ini", kStored);
  }

  // Starts the dialog and gives its window the keyboard, as a user's click would.
  RunningProgram StartDialog() {
    RunningProgram dialog = Start({"/c"});
    const std::vector<std::string> windows = WindowsTitled("Quorvellandine");
    EXPECT_EQ(windows.size(), 1u) << "one host window for the dialog";
    if (!windows.empty()) {
      window_ = windows.front();
      x().Xdotool({"windowfocus", "--sync", window_});
    }
    return dialog;
  }

  WindowPlace Place() {
    WindowPlace place;
    const std::string geometry = x().Xdotool({"getwindowgeometry", "--shell", window_});
    std::sscanf(geometry.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &place.x, &place.y,
                &place.width, &place.height);
    return place;
  }

  // What the headless host shows of the same dialog on a screen of the same size and scale.
  RgbImage HeadlessScreen(int scale = 1) {
    ProcessRunner headless;
    headless.WriteProfile("control.ini", kStored);
    RunOptions options;
    options.screen = "1024x768x8";
    options.environment = {{"WIN16_SCALE", std::to_string(scale)}};
    const RunResult run = headless.Run({"/c"}, "shot dialog.png\nkey ESCAPE\n", options);
    EXPECT_EQ(run.status, 1) << run;
    std::string error;
    std::optional<RgbImage> shot = ReadPng(headless.workDirectory() / "dialog.png", error);
    EXPECT_TRUE(shot) << error;
    return shot ? std::move(*shot) : RgbImage{};
  }

  std::string window_;
};

// How many pixels of `place` differ between the two screens.
int Differences(const RgbImage& a, const RgbImage& b, const WindowPlace& place) {
  int differing = 0;
  for (int y = place.y; y < place.y + place.height; ++y) {
    for (int x = place.x; x < place.x + place.width; ++x) differing += a.At(x, y) != b.At(x, y);
  }
  return differing;
}

TEST_F(ConfigureOnDisplay, ShowsTheDialogWithTheStoredDelayAtItsPlace) {
  RunningProgram dialog = StartDialog();
  ASSERT_FALSE(window_.empty());
  const WindowPlace place = Place();
  const RgbImage expected = HeadlessScreen();
  ASSERT_EQ(expected.width, kXScreenWidth);
  // The caret blinks in real time: sooner or later it stands as it does in the headless shot.
  int differing = place.width * place.height;
  EXPECT_TRUE(PollUntil([&] {
    differing = Differences(x().Screenshot(), expected, place);
    return differing == 0;
  })) << differing
      << " pixels of the dialog differ from the headless host's";
  x().Xdotool({"key", "Escape"});
  ASSERT_TRUE(dialog.WaitFor(kProgramEndLimit));
}

TEST_F(ConfigureOnDisplay, TypedDigitsAndReturnAreStoredAndEndIt) {
  RunningProgram dialog = StartDialog();
  x().Xdotool({"type", "25"});
  x().Xdotool({"key", "Return"});
  const std::optional<RunResult> ended = dialog.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the dialog did not end";
  EXPECT_EQ(ended->status, 1) << *ended;
  EXPECT_EQ(runner.ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\r\nSeconds=25\r\n");
}

TEST_F(ConfigureOnDisplay, EscapeStoresNothing) {
  RunningProgram dialog = StartDialog();
  x().Xdotool({"type", "25"});
  x().Xdotool({"key", "Escape"});
  const std::optional<RunResult> ended = dialog.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the dialog did not end";
  EXPECT_EQ(ended->status, 1) << *ended;
  EXPECT_EQ(runner.ReadProfile("control.ini"), std::string(kStored));
}

// A desktop scaled for a dense screen (Xft.dpi 192) has the look at scale 2: the dialog's
// window is twice as wide and high and shows what the headless host draws at that scale, its
// text in the font of twice the size rather than its pixels doubled; a click lands where it
// shows.
TEST_F(ConfigureOnDisplay, FollowsTheDesktopsScale) {
  RunningProgram unscaled = StartDialog();
  ASSERT_FALSE(window_.empty());
  const WindowPlace small = Place();
  x().Xdotool({"key", "Escape"});
  ASSERT_TRUE(unscaled.WaitFor(kProgramEndLimit));

  const std::filesystem::path resources = runner.workDirectory() / "resources";
  std::ofstream(resources) << "Xft.dpi: 192\n";
  ASSERT_EQ(x().Run({"xrdb", "-merge", resources.string()}).status, 0);
  RunningProgram scaled = StartDialog();
  ASSERT_FALSE(window_.empty());
  const WindowPlace large = Place();
  EXPECT_EQ(large.width, 2 * small.width);
  EXPECT_EQ(large.height, 2 * small.height);
  const RgbImage expected = HeadlessScreen(2);
  // The caret blinks in real time: sooner or later it stands as it does in the headless shot.
  int differing = large.width * large.height;
  EXPECT_TRUE(PollUntil([&] {
    differing = Differences(x().Screenshot(), expected, large);
    return differing == 0;
  })) << differing
      << " pixels of the scaled dialog differ from the headless host's at scale 2";
  // A click lands where it shows: on OK, at (85, 99) of the unscaled dialog.
  x().Xdotool({"type", "25"});
  x().Xdotool({"mousemove", std::to_string(large.x + 2 * 85), std::to_string(large.y + 2 * 99),
               "click", "1"});
  const std::optional<RunResult> ended = scaled.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the click on OK did not end the dialog";
  EXPECT_EQ(runner.ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\r\nSeconds=25\r\n");
}

TEST_F(ConfigureOnDisplay, EndsWithinASecondWhenTheServerGoes) {
  RunningProgram dialog = StartDialog();
  x().Kill();
  const std::optional<RunResult> ended = dialog.WaitFor(std::chrono::seconds(1));
  ASSERT_TRUE(ended) << "the dialog runs on without its display";
  EXPECT_EQ(ended->status, 2) << *ended;
  EXPECT_NE(ended->err.find("has gone away"), std::string::npos) << *ended;
  EXPECT_EQ(std::count(ended->err.begin(), ended->err.end(), '\n'), 1) << *ended;
}

}  // namespace
}  // namespace win16
