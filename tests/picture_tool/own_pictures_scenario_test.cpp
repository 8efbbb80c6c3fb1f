// The saver showing the user's own pictures: made by brindlemark-pictures, read by the platform
// before the module starts, and shown by the module as it shows its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "photos.h"
#include "support/file_text.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// The seed is the low word of the ticks: 0x00020010 gives 0x0010. kSeed predicts the picks of runs
// started with kTicks, so the two must change together.
constexpr DWORD kTicks = 0x00020010;
constexpr WORD kSeed = 0x0010;
// The fills in SetUp need one entry for each picture, and the files are numbered from 200, so
// three pictures are DIB-200.bmp to DIB-202.bmp.
constexpr int kOwnPictures = 3;

class OwnPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* fills[] = {"plasma:red-yellow", "gradient:navy-cyan", "plasma:green-white"};
    for (int i = 0; i < kOwnPictures; ++i) {
      // A fixed seed makes each plasma come out the same on every run. The file name comes last
      // because Convert puts only the last argument into the folder.
      Convert(runner_, photos_.path(),
              {"-size", "800x600", "-seed", std::to_string(i + 1), fills[i],
               "photo" + std::to_string(i) + ".jpg"});
    }
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a set.
    RunResult made = RunPictures(runner_, set_, {"make", photos_.path().string()});
    ASSERT_EQ(made.status, 0) << made;
  }
  RunResult Save(const std::string& script, const std::string& screen) {
    RunOptions options;
    options.screen = screen;
    options.ticks = kTicks;
    options.environment = {{"WIN16_RESOURCES", set_.string()}};
    return runner_.Run({"/s"}, script, options);
  }
  // The first picture is read along with the wanted one because ThroughFirst shows every picture
  // through the first one's colours.
  RgbImage Own(int index, PictureColors colors) {
    auto file = [&](int i) {
      return ReadPictureFile(set_ / ("DIB-" + std::to_string(200 + i) + ".bmp"));
    };
    return ScreenShowing(1024, 768, PictureImage(file(index), file(0), colors));
  }

  ProcessRunner runner_;
  TempDir photos_{"photos"};
  TempDir home_{"set"};
  // Initialised from home_, so it must stay declared after it.
  fs::path set_ = home_ / "pictures";
};

TEST_F(OwnPicturesTest, ShowsTheUsersPictureThatTheRandomSourcePicksAt8And24Bits) {
  std::vector<int> picks = PickedPictures(kSeed, 2, kOwnPictures);
  for (const char* screen : {"1024x768x8", "1024x768x24"}) {
    PictureColors colors =
        std::string(screen).ends_with("x8") ? PictureColors::ThroughFirst : PictureColors::Own;
    // No delay is stored, so the pictures change every 10 seconds after the first at 1000 ms: the
    // second shot falls at 11000 ms.
    RunResult result = Save("wait 1000\nshot 1.png\nwait 10000\nshot 11.png\nkey SPACE\n", screen);
    ASSERT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.err, "") << result;
    EXPECT_EQ(runner_.Shot("1.png").bytes, Own(picks[0], colors).bytes) << screen;
    EXPECT_EQ(runner_.Shot("11.png").bytes, Own(picks[1], colors).bytes) << screen;
  }
}

TEST_F(OwnPicturesTest, WithoutTheSetTheBuiltInTenReturn) {
  // The directory is still named in WIN16_RESOURCES below, so the run has to find for itself that
  // it holds no set.
  ASSERT_EQ(RunPictures(runner_, set_, {"clear"}).status, 0);
  RunResult result = Save("wait 1000\nshot 1.png\nkey SPACE\n", "1024x768x24");
  ASSERT_EQ(result.status, 0) << result;
  int pick = PickedPictures(kSeed, 1)[0];
  EXPECT_EQ(runner_.Shot("1.png").bytes, ScreenShowing(1024, 768, pick, PictureColors::Own).bytes);

  RunOptions options;
  options.environment = {{"WIN16_RESOURCES", set_.string()}};
  RunResult info = runner_.Run({"--module-info"}, std::nullopt, options);
  EXPECT_NE(info.out.find("Pictures: built-in\n"), std::string::npos) << info;
}

TEST_F(OwnPicturesTest, ACorruptPictureIsSkippedWithItsLineAndTheShowGoesOn) {
  std::vector<int> picks = PickedPictures(kSeed, 2, kOwnPictures);
  int broken = picks[1];
  // The first shot has to show an intact picture and the second the broken one. The broken one
  // must not be number 0 either: without a usable DIB-200.bmp the whole set is dropped, as the
  // small-screen test shows.
  ASSERT_NE(broken, picks[0]) << "the seed must show another picture first";
  fs::path file = set_ / ("DIB-" + std::to_string(200 + broken) + ".bmp");
  std::string bytes = *ReadFileText(file);
  // Only the tail is cut off, so the headers still read well and the missing pixel bits are what
  // is reported.
  WriteFileText(file, bytes.substr(0, bytes.size() - 640));

  RunResult result =
      Save("wait 1000\nshot 1.png\nwait 10000\nshot 11.png\nkey SPACE\n", "1024x768x24");
  ASSERT_EQ(result.status, 0) << result;
  EXPECT_EQ(result.err, "brindlemark: " + file.string() +
                            ": skipped: truncated: the pixel bits end before the image does\n");
  EXPECT_EQ(runner_.Shot("1.png").bytes, Own(picks[0], PictureColors::Own).bytes);
  // The broken one's slot keeps the built-in picture of that id.
  EXPECT_EQ(runner_.Shot("11.png").bytes,
            ScreenShowing(1024, 768, broken, PictureColors::Own).bytes);

  RunOptions options;
  options.environment = {{"WIN16_RESOURCES", set_.string()}};
  RunResult info = runner_.Run({"--module-info"}, std::nullopt, options);
  EXPECT_NE(info.out.find("Pictures: 2 pictures from " + set_.string()), std::string::npos) << info;
}

// The pictures are checked against the screen the program opened: on one smaller than they are,
// each is named and the built-in ten show.
TEST_F(OwnPicturesTest, OnAScreenSmallerThanThePicturesEachIsNamedAndTheBuiltInTenShow) {
  // The width of 640 just fits; the height of 400 against 480 is what rules the pictures out.
  RunResult result = Save("wait 1000\nshot 1.png\nkey SPACE\n", "640x400x24");
  ASSERT_EQ(result.status, 0) << result;
  std::string said;
  for (int i = 0; i < kOwnPictures; ++i) {
    said += "brindlemark: " + (set_ / ("DIB-" + std::to_string(200 + i) + ".bmp")).string() +
            ": skipped: 640 × 480 pixels, larger than the screen (640 × 400)\n";
  }
  // The summary follows the lines of the single pictures, which come in the order of their
  // numbers. The whole text is compared, so an extra line or another order fails.
  said +=
      "brindlemark: " + set_.string() + ": no usable DIB-200.bmp; the built-in pictures are used\n";
  EXPECT_EQ(result.err, said);
  int pick = PickedPictures(kSeed, 1)[0];
  EXPECT_EQ(runner_.Shot("1.png").bytes, ScreenShowing(640, 400, pick, PictureColors::Own).bytes);
}

}  // namespace
}  // namespace win16
