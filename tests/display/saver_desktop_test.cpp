// Saver mode on a desktop with other programs: window managers, panels, other windows and
// grabs, several monitors, screens that change, xscreensaver's windows, a server that goes.
#include <signal.h>

#include <fstream>
#include <sstream>

#include "display/program_on_display.h"
#include "display/screen_checks.h"
#include "support/png_reader.h"

namespace win16 {
namespace {

constexpr POINT kPictureAt{192, 144};  // a 640 × 480 picture centred on 1024 × 768
constexpr XArea kPrimary{0, 0, 1024, 768};
constexpr XArea kRightMonitor{1024, 0, 800, 600};
// The box round both monitors: 1024 + 800 = 1824 wide and 768 high. It includes the strip under
// the right monitor, rows 600 to 767, which must turn black as well.
constexpr XArea kTwoMonitorRoot{0, 0, 1824, 768};

class SaverOnDesktop : public ProgramDisplayTest {
 protected:
  // A skip in the base SetUp returns only from that function, so it is asked for here before
  // anything is prepared.
  void SetUp() override {
    ProgramDisplayTest::SetUp();
    if (!IsSkipped()) Prepare();
  }
  // Kept apart from SetUp so that the fixtures with two monitors can start their own kind of
  // server and then prepare the same way.
  void Prepare() {
    runner.WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=1\n");
    pictures_ = ModulePictures();
  }

  // A window of the test helper (x_test_window); its id, or "" when it could not be made.
  std::pair<pid_t, std::string> HelperWindow(const std::string& kind, const XArea& area) {
    return x().StartClientReadingLine({X_TEST_WINDOW, kind, std::to_string(area.width),
                                       std::to_string(area.height), std::to_string(area.x),
                                       std::to_string(area.y)});
  }

  // Starts a window manager from Debian and waits until it manages the screen.
  void StartWindowManager(const std::string& program) {
    x().StartClient({program});
    // A window manager sets this property on the root once it runs. Windows opened before that
    // would not yet be under its management, so the tests wait for it.
    ASSERT_TRUE(PollUntil([&] {
      return x().Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
             std::string::npos;
    })) << program
        << " never took the screen";
  }

  // Returns the program even when the screen never turns black: the failure is recorded and the
  // test goes on.
  RunningProgram StartSaver(const XArea& covered = kPrimary) {
    RunningProgram saver = Start({"/s"});
    EXPECT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot(), covered); }))
        << "the screen never turned black";
    return saver;
  }

  bool ShowsAPicture(POINT at, const XArea& around) {
    return PollUntil([&] { return ShowsAnyPicture(x().Screenshot(), pictures_, at, around); });
  }

  // A failed ASSERT leaves only this helper, so the calling test continues after it.
  static void ExpectEndsWith(RunningProgram& program, int status,
                             std::chrono::milliseconds limit = kProgramEndLimit) {
    const std::optional<RunResult> ended = program.WaitFor(limit);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(ended->status, status) << *ended;
  }

  static std::string OneLine(const RunResult& result) {
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result;
    return result.err;
  }

  // The pointer starts on the second monitor, and moves along it only.
  void CoversBothAndEndsOnASidewaysMove() {
    x().Xdotool({"mousemove", "1400", "300"});
    RunningProgram saver = StartSaver(kTwoMonitorRoot);
    EXPECT_TRUE(PollUntil([&] {
      const RgbImage shot = x().Screenshot();
      return AllBlack(shot, kRightMonitor) &&
             ShowsAnyPicture(shot, pictures_, kPictureAt, kPrimary);
    })) << "both monitors black and the picture on the primary";
    // From x = 1400 the moves lead to 1410 and 1420, within the second monitor's 1024 to 1823,
    // with y unchanged.
    x().Xdotool({"mousemove_relative", "--", "10", "0"});
    x().Xdotool({"mousemove_relative", "--", "10", "0"});
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "a sideways move did not end the saver";
    EXPECT_EQ(ended->status, 0) << *ended;
  }

  std::vector<Picture> pictures_;
};

// Whether most of `area` is neither black nor white: a picture shows there.
bool Pictured(const RgbImage& shot, const XArea& area) {
  if (shot.width < area.x + area.width || shot.height < area.y + area.height) return false;
  int samples = 0;
  int coloured = 0;
  for (int y = area.y; y < area.y + area.height; y += 4) {
    for (int x = area.x; x < area.x + area.width; x += 4) {
      const RgbColor colour = shot.At(x, y);
      ++samples;
      coloured += colour != kBlack && colour != RgbColor{255, 255, 255};
    }
  }
  // More than half the samples must be coloured: a 640 × 480 area gives 160 × 120 = 19200 samples,
  // so at least 9601.
  return coloured * 2 > samples;
}

// The window manager gives the new window the focus; a pop-up opens above everything.
TEST_F(SaverOnDesktop, WindowsOpenedDuringTheShowTakeNoKeysAndStayBelow) {
  StartWindowManager("openbox");
  RunningProgram saver = StartSaver();
  const auto [helper, window] = HelperWindow("window", XArea{100, 100, 300, 200});
  const auto [popupHelper, popup] = HelperWindow("popup", XArea{500, 400, 300, 200});
  ASSERT_FALSE(window.empty());
  ASSERT_FALSE(popup.empty());
  EXPECT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot()); }))
      << "a new window shows above the saver";
  // The key goes to whatever has the keyboard; that the saver ends shows it was not the new
  // window.
  x().Xdotool({"key", "a"});
  ExpectEndsWith(saver, 0);
}

TEST_F(SaverOnDesktop, TheDialogStartedDuringTheShowGetsNoTyping) {
  RunningProgram saver = StartSaver();
  RunningProgram dialog = Start({"/c"});
  const std::vector<std::string> windows = WindowsTitled("Quorvellandine");
  ASSERT_EQ(windows.size(), 1u);
  // Stopped, the saver keeps its grab but ends only once all the typing has gone to it.
  saver.Signal(SIGSTOP);
  x().Xdotool({"type", "42"});
  saver.Signal(SIGCONT);
  ExpectEndsWith(saver, 0);
  // With the saver gone, Return reaches the dialog and closes it. Had the digits got there
  // earlier, they could have been saved; the unchanged profile rules that out.
  x().Xdotool({"windowfocus", "--sync", windows.front()});
  x().Xdotool({"key", "Return"});
  ExpectEndsWith(dialog, 1);
  EXPECT_EQ(runner.ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\nSeconds=1\n");
}

TEST_F(SaverOnDesktop, PanelsStayBelowItAndTheirPlaceEndsIt) {
  StartWindowManager("icewm");
  RunningProgram saver = StartSaver();
  const auto [helper, dock] = HelperWindow("dock", XArea{0, 0, 1024, 40});
  ASSERT_FALSE(dock.empty());
  EXPECT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot()); }))
      << "icewm's taskbar or the dock shows above the saver";
  // The dock holds rows 0 to 39 over the full width, so a click at (500, 20) falls on its place.
  x().Xdotool({"mousemove", "500", "20"});
  x().Xdotool({"click", "1"});
  ExpectEndsWith(saver, 0);
}

// A point above the picture goes from the white root straight to black: the platform's
// desktop colour never shows there, not even for a millisecond.
TEST_F(SaverOnDesktop, NothingOfThePlatformsDesktopReachesTheScreen) {
  TempDir folder;
  const std::filesystem::path seen = folder / "colours";
  // The watcher must be reporting before the saver starts, or it would miss the first colour. Its
  // point (512, 100) lies above the picture, which begins at row 144.
  const auto [watcher, watching] =
      x().StartClientReadingLine({X_TEST_WINDOW, "watch", "512", "100", seen.string()});
  ASSERT_EQ(watching, "watching");
  RunningProgram saver = Start({"/s"});
  EXPECT_TRUE(ShowsAPicture(kPictureAt, kPrimary));
  // The watcher is ended before its file is read, so the list of colours is complete.
  x().EndClient(watcher);
  std::ifstream colours(seen);
  std::string all;
  for (std::string line; std::getline(colours, line);) all += line + " ";
  EXPECT_EQ(all, "FFFFFF 000000 ");
  saver.Signal(SIGTERM);
  // A saver ended by a signal returns 128 plus its number, as shells report it: 143 for SIGTERM.
  ExpectEndsWith(saver, 128 + SIGTERM);
}

TEST_F(SaverOnDesktop, ASecondSaverOnTheDisplaySaysSoAndEndsButRunsOnAnother) {
  RunningProgram saver = StartSaver();
  RunningProgram second = Start({"/s"});
  const std::optional<RunResult> ended = second.WaitFor(kProgramEndLimit);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0) << *ended;
  const std::string line = OneLine(*ended);
  EXPECT_NE(line.find(x().display()), std::string::npos) << line;
  EXPECT_NE(line.find("saver mode"), std::string::npos) << line;

  XServer other;
  ASSERT_EQ(other.failure(), "");
  // Start always names the fixture's own display, so the options are built by hand for the other
  // server.
  RunOptions options;
  options.screen = std::nullopt;
  options.environment = {
      {"WIN16_DISPLAY", "sdl"}, {"DISPLAY", other.display()}, {"WAYLAND_DISPLAY", std::nullopt}};
  RunningProgram elsewhere = runner.Start({"/s"}, std::nullopt, options);
  EXPECT_TRUE(PollUntil([&] { return AllBlack(other.Screenshot()); }))
      << "the saver on the other display never turned it black";
  other.Xdotool({"key", "a"});
  ExpectEndsWith(elsewhere, 0);
  x().Xdotool({"key", "a"});
  ExpectEndsWith(saver, 0);
}

TEST_F(SaverOnDesktop, EndsWithinASecondWhenTheServerGoes) {
  RunningProgram saver = StartSaver();
  x().Kill();
  const std::optional<RunResult> ended = saver.WaitFor(std::chrono::seconds(1));
  ASSERT_TRUE(ended) << "the saver runs on without its display";
  EXPECT_EQ(ended->status, 2) << *ended;
  OneLine(*ended);
}

// xscreensaver's display modes: the daemon gives each hack a window of its own.
TEST_F(SaverOnDesktop, TwoGivenWindowsOnOneDisplayBothShow) {
  const XArea left{0, 0, 640, 480};
  const XArea right{660, 0, 340, 255};
  const auto [leftHelper, leftWindow] = HelperWindow("window", left);
  const auto [rightHelper, rightWindow] = HelperWindow("window", right);
  RunningProgram first = Start({"-window-id", leftWindow});
  RunningProgram second = Start({"-window-id", rightWindow});
  EXPECT_TRUE(PollUntil([&] {
    const RgbImage shot = x().Screenshot();
    // The right window is 340 × 255, so its centre is near (170, 127). The part from (100, 80) to
    // (240, 175) surrounds it and must be coloured, while the top 40 rows stay black, as they do
    // round a reduced picture.
    return Pictured(shot, left) && Pictured(shot, XArea{right.x + 100, right.y + 80, 140, 95}) &&
           AllBlack(shot, XArea{right.x, right.y, right.width, 40});
  })) << "a picture in the left window and a miniature in the right one";
  first.Signal(SIGTERM);
  second.Signal(SIGTERM);
  ExpectEndsWith(first, 128 + SIGTERM);
  ExpectEndsWith(second, 128 + SIGTERM);
}

TEST_F(SaverOnDesktop, TheEndOfTheGivenWindowEndsItCleanly) {
  const XArea area{0, 0, 640, 480};
  auto [helper, window] = HelperWindow("window", area);
  RunningProgram saver = Start({"-window-id", window});
  ASSERT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot(), area); }));
  x().EndClient(helper);
  ExpectEndsWith(saver, 0);
}

// The screen keeps its first size: in the grown window it shows centred, black round it.
TEST_F(SaverOnDesktop, FollowsTheGivenWindowAsItGrows) {
  const XArea first{0, 0, 640, 480};
  auto [helper, window] = HelperWindow("window", first);
  RunningProgram saver = Start({"-window-id", window});
  ASSERT_TRUE(PollUntil([&] { return Pictured(x().Screenshot(), first); }));
  x().Xdotool({"windowsize", window, "800", "600"});
  // Centred means (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60.
  EXPECT_TRUE(ShowsAPicture(POINT{80, 60}, XArea{0, 0, 800, 600}))
      << "the picture is not centred in the grown window, black round it";
  saver.Signal(SIGTERM);
  ExpectEndsWith(saver, 128 + SIGTERM);
}

TEST_F(SaverOnDesktop, AWindowIdThatNamesNoWindowGivesOneLine) {
  // The first is a well-formed number without a window, the second has a letter after its digits;
  // both must be named in the message.
  for (const char* id : {"0x7fffff0", "12345x"}) {
    RunningProgram saver = Start({"-window-id", id});
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 2) << *ended;
    EXPECT_NE(OneLine(*ended).find(id), std::string::npos) << *ended;
  }
}

// The picture as ImageMagick reduces it, centred on a black screen of the root's size.
RgbImage ReducedPicture(const Picture& picture, const TempDir& folder, const XArea& to) {
  const std::filesystem::path reduced = folder / "reduced.png";
  const std::string size = std::to_string(to.width) + "x" + std::to_string(to.height) + "!";
  // The border adds 192 pixels left and right and 144 above and below: 640 + 384 = 1024 and 480 +
  // 288 = 768, a full screen. The ! makes convert take the size exactly, without keeping the
  // aspect ratio.
  const std::string command = "convert '" + picture.path +
                              "' -bordercolor black -border 192x144 -scale " + size + " '" +
                              reduced.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::string error;
  std::optional<RgbImage> image = ReadPng(reduced, error);
  // An empty image has width 0, which MeanDifference turns into 255, so it matches nothing.
  return image ? std::move(*image) : RgbImage{};
}

// The average over the area of the largest channel difference at each pixel, from 0 for equal to
// 255. An unfit width also gives 255, the worst result, so the search for the closest picture
// passes over it.
double MeanDifference(const RgbImage& shot, const RgbImage& expected, const XArea& at) {
  if (expected.width != at.width || shot.width < at.x + at.width) return 255;
  long total = 0;
  for (int y = 0; y < at.height; ++y) {
    for (int x = 0; x < at.width; ++x)
      total += Distance(shot.At(at.x + x, at.y + y), expected.At(x, y));
  }
  return static_cast<double>(total) / (at.width * at.height);
}

TEST_F(SaverOnDesktop, ASmallWindowShowsTheWholePictureScaledDown) {
  const XArea preview{100, 100, 320, 240};
  auto [helper, window] = HelperWindow("window", preview);
  TempDir folder;
  std::vector<RgbImage> reduced;
  for (const Picture& picture : pictures_)
    reduced.push_back(ReducedPicture(picture, folder, preview));
  RunningProgram saver = Start({"-window-id", window});
  // Keeps the smallest difference of all the polls, for the failure message too. The limit of 10
  // leaves room for the two ways of scaling to round differently.
  double best = 255;
  EXPECT_TRUE(PollUntil([&] {
    const RgbImage shot = x().Screenshot();
    for (const RgbImage& expected : reduced)
      best = std::min(best, MeanDifference(shot, expected, preview));
    return best <= 10;
  })) << "the closest picture differs by "
      << best << " on average";
  saver.Signal(SIGTERM);
  ExpectEndsWith(saver, 128 + SIGTERM);
}

// Starts a server of its own kind in place of the base SetUp, then prepares as SaverOnDesktop
// does.
class SaverOnXineramaHeads : public SaverOnDesktop {
 protected:
  void SetUp() override {
    SetUpServer(XServerKind::XineramaHeads);
    if (!IsSkipped()) Prepare();
  }
};

class SaverOnRandrMonitors : public SaverOnDesktop {
 protected:
  void SetUp() override {
    SetUpServer(XServerKind::RandrMonitors);
    if (!IsSkipped()) Prepare();
  }
};

TEST_F(SaverOnXineramaHeads, CoversBothHeadsAndHearsMovesOnTheSecond) {
  CoversBothAndEndsOnASidewaysMove();
}

TEST_F(SaverOnRandrMonitors, CoversBothMonitorsAndHearsMovesOnTheSecond) {
  CoversBothAndEndsOnASidewaysMove();
}

// The primary monitor goes from 1024 × 768 to 1280 × 960, so the root becomes 1824 × 960 and the
// picture's corner moves to ((1280 - 640) / 2, (960 - 480) / 2) = (320, 240).
TEST_F(SaverOnRandrMonitors, FollowsTheScreenAsItGrows) {
  RunningProgram saver = StartSaver(kTwoMonitorRoot);
  ASSERT_EQ(
      x().Run({"xrandr", "--fb", "1824x960", "--output", "DUMMY0", "--mode", "1280x960"}).status,
      0);
  const XArea grown{0, 0, 1824, 960};
  const XArea primary{0, 0, 1280, 960};
  EXPECT_TRUE(PollUntil([&] {
    const RgbImage shot = x().Screenshot();
    // Until the server and the saver have both followed, the shot is still 768 high or partly
    // uncovered. Right of the primary, columns 1280 to 1823 must be black.
    return shot.height == grown.height &&
           AllBlack(shot, XArea{primary.width, 0, grown.width - primary.width, grown.height}) &&
           ShowsAnyPicture(shot, pictures_, POINT{320, 240}, primary);
  })) << "the grown screen is not all covered, or the picture is not centred on it";
  x().Xdotool({"key", "a"});
  ExpectEndsWith(saver, 0);
}

}  // namespace
}  // namespace win16
