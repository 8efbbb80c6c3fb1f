// Saver mode on a real display: the black window over the whole screen, the pictures one
// second later, and the input that ends it.
#include <signal.h>

#include "display/module_pictures.h"
#include "display/program_on_display.h"
#include "display/screen_checks.h"

namespace win16 {
namespace {

constexpr POINT kPictureAt{192, 144};  // a 640 × 480 picture centred on 1024 × 768
constexpr XArea kWholeScreen{0, 0, kXScreenWidth, kXScreenHeight};

class SaverOnDisplay : public ProgramDisplayTest {
 protected:
  void SetUp() override {
    ProgramDisplayTest::SetUp();
    if (IsSkipped()) return;
    // A short delay, so that a second picture would come soon if the show went on.
    runner.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=1\n");
    x().Xdotool({"mousemove", "400", "300"});
  }

  // Starts the saver and waits for its black window over the whole (white) screen.
  RunningProgram StartSaver() {
    RunningProgram saver = Start({"/s"});
    EXPECT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot()); }))
        << "the screen never turned black";
    return saver;
  }

  // Input the saver must not end on: it runs on for a while after it.
  static void ExpectRunsOn(RunningProgram& saver) {
    const std::optional<RunResult> ended = saver.WaitFor(std::chrono::milliseconds(1500));
    EXPECT_FALSE(ended) << *ended;
  }

  static void ExpectEndsWithZero(RunningProgram& saver) {
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "the saver did not end";
    EXPECT_EQ(ended->status, 0) << *ended;
  }
};

TEST_F(SaverOnDisplay, CoversTheScreenBlackThenShowsAPictureCentredASecondLater) {
  const std::vector<Picture> pictures = ModulePictures();
  ASSERT_FALSE(pictures.empty());
  RunningProgram saver = Start({"/s"});
  ASSERT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot()); }))
      << "the screen never turned black";
  const auto black = std::chrono::steady_clock::now();
  const Picture* shown = nullptr;
  ASSERT_TRUE(PollUntil([&] {
    const RgbImage shot = x().Screenshot();
    for (const Picture& picture : pictures) {
      if (ShowsPicture(shot, picture, pictures[0], kPictureAt, kWholeScreen)) shown = &picture;
    }
    return shown != nullptr;
  })) << "no picture appeared at (192, 144)";
  EXPECT_GE(std::chrono::steady_clock::now() - black, std::chrono::milliseconds(800))
      << shown->file << " came before the first second was up";
  x().Xdotool({"key", "space"});
  ExpectEndsWithZero(saver);
}

TEST_F(SaverOnDisplay, AKeyPressEndsIt) {
  RunningProgram saver = StartSaver();
  x().Xdotool({"key", "a"});
  ExpectEndsWithZero(saver);
}

// The saver window opens under the pointer at (400, 300): that is the point the distance is
// measured from.
TEST_F(SaverOnDisplay, MovesOfThreePixelsKeepItAndLongerOnesEndIt) {
  RunningProgram saver = StartSaver();
  x().Xdotool({"mousemove", "401", "300"});
  x().Xdotool({"mousemove", "402", "301"});
  x().Xdotool({"mousemove", "403", "300"});
  ExpectRunsOn(saver);
  x().Xdotool({"mousemove", "405", "300"});
  ExpectEndsWithZero(saver);
}

TEST_F(SaverOnDisplay, AMouseButtonEndsIt) {
  for (const char* button : {"1", "3"}) {
    RunningProgram saver = StartSaver();
    x().Xdotool({"click", button});
    ExpectEndsWithZero(saver);
  }
}

// xscreensaver's ways of naming the window to draw in: the root, or a window by its id (here
// the root's own).
class SaverInAnXWindow : public SaverOnDisplay,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(SaverInAnXWindow, CoversThatWindowBlack) {
  std::vector<std::string> arguments{GetParam()};
  if (GetParam() == "-window-id") {
    const std::string root = x().Run({"xwininfo", "-root", "-int"}).out;
    const std::size_t id = root.find("Window id: ");
    ASSERT_NE(id, std::string::npos) << root;
    arguments.push_back(std::to_string(std::stoul(root.substr(id + 11))));
  }
  RunningProgram saver = Start(arguments);
  EXPECT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot()); }))
      << "the window never turned black";
  saver.Signal(SIGTERM);
  const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended) << "the saver did not end";
  EXPECT_EQ(ended->status, 128 + SIGTERM) << *ended;
}

INSTANTIATE_TEST_SUITE_P(XscreensaverOptions, SaverInAnXWindow,
                         ::testing::Values("-root", "-window-id"));

}  // namespace
}  // namespace win16
