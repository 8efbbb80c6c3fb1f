/*
 * Checks the comparison of a drawn picture with a stored PNG, and the two helpers that cut windows
 * out of a screen picture. The fixture cases work on files in a temporary directory and take the
 * strict setting from the environment, so SetUp clears that variable before the body runs. Flat
 * grey pictures serve as input, with single pixels changed, so that the expected counts and bounds
 * can be worked out by hand. A first call to MatchesReference often creates the reference that a
 * second call is then compared with.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

RgbImage Grey(int width, int height, BYTE level) {
  return RgbImage{width, height, std::vector<BYTE>(std::size_t(width) * height * 3, level)};
}

void SetPixel(RgbImage& image, int x, int y, RgbColor color) {
  // Rows lie one after another, three bytes to a pixel: (3, 1) in a picture 5 wide starts at byte
  // (1 * 5 + 3) * 3 = 24. Coordinates are not checked.
  BYTE* pixel = image.bytes.data() + (std::size_t(y) * image.width + x) * 3;
  pixel[0] = color.red;
  pixel[1] = color.green;
  pixel[2] = color.blue;
}

class Golden : public ::testing::Test {
 protected:
  // Each case starts lenient, as on a developer's machine, whatever the run around it set.
  void SetUp() override {
    // Skipping here keeps the body from running, but TearDown still runs; strict_ is still empty
    // then, so the variable stays as it was.
    if (std::getenv("BRINDLEMARK_UPDATE_GOLDEN")) GTEST_SKIP() << "references are being rewritten";
    // Copied into a string, since the pointer from getenv may not outlive the unsetenv below.
    if (const char* strict = std::getenv(kStrict)) strict_ = strict;
    unsetenv(kStrict);
  }
  void TearDown() override {
    if (strict_) setenv(kStrict, strict_->c_str(), 1);
  }

  static constexpr const char* kStrict = "BRINDLEMARK_GOLDEN_STRICT";
  std::optional<std::string> strict_;
  // Declared before the two paths because their initialisers use it.
  TempDir directory_{"golden"};
  std::filesystem::path reference_ = directory_ / "picture.png";
  std::filesystem::path actual_ = directory_ / "picture-ACTUAL.png";
};

TEST_F(Golden, AMissingReferenceIsWrittenAndTheCheckPasses) {
  EXPECT_TRUE(MatchesReference(Grey(5, 4, 90), reference_));
  std::string error;
  const std::optional<RgbImage> written = ReadPng(reference_, error);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(written->bytes, Grey(5, 4, 90).bytes);
}

TEST_F(Golden, UnderCIAMissingReferenceFailsAndLeavesTheImageDrawn) {
  setenv(kStrict, "1", 1);
  const ::testing::AssertionResult result = MatchesReference(Grey(5, 4, 90), reference_);
  EXPECT_FALSE(result);
  // In strict mode the missing file must not be created, or the next run would compare the picture
  // with itself and pass.
  EXPECT_NE(std::string(result.message()).find("there is no reference"), std::string::npos)
      << result.message();
  EXPECT_FALSE(std::filesystem::exists(reference_));
  std::string error;
  const std::optional<RgbImage> actual = ReadPng(actual_, error);
  ASSERT_TRUE(actual) << error;
  EXPECT_EQ(actual->bytes, Grey(5, 4, 90).bytes);
}

TEST_F(Golden, AMismatchFailsSayingWhereAndLeavesTheActualImage) {
  ASSERT_TRUE(MatchesReference(Grey(5, 4, 90), reference_));
  RgbImage changed = Grey(5, 4, 90);
  SetPixel(changed, 3, 1, RgbColor{90, 91, 90});
  SetPixel(changed, 4, 2, RgbColor{0, 0, 0});

  const ::testing::AssertionResult result = MatchesReference(changed, reference_);
  EXPECT_FALSE(result);
  // The right and bottom bounds are exclusive: the changed pixels reach x = 4 and y = 2, hence (5,
  // 3). The first is the topmost, (3, 1).
  EXPECT_NE(std::string(result.message())
                .find("2 pixels differ, within (3, 1) to (5, 3); the "
                      "first at (3, 1) is (90, 91, 90), the reference "
                      "has (90, 90, 90)"),
            std::string::npos)
      << result.message();
  std::string error;
  const std::optional<RgbImage> actual = ReadPng(actual_, error);
  ASSERT_TRUE(actual) << error;
  EXPECT_EQ(actual->bytes, changed.bytes);

  // Within a tolerance the same image passes, and the stale actual image goes.
  EXPECT_TRUE(MatchesReference(changed, reference_, GoldenTolerance{.channel = 1, .pixels = 1}));
  EXPECT_FALSE(std::filesystem::exists(actual_));
  // The channel tolerance covers (3, 1), whose green is off by 1, but (4, 2) is off by 90. Without
  // the allowance of one pixel that is enough to fail.
  EXPECT_FALSE(MatchesReference(changed, reference_, GoldenTolerance{.channel = 1}));
}

TEST_F(Golden, ADifferentSizeNeverMatches) {
  ASSERT_TRUE(MatchesReference(Grey(5, 4, 90), reference_));
  // Both pictures have 20 pixels and identical bytes, and the tolerance would excuse any
  // difference in them, so the size alone must cause the failure.
  const ::testing::AssertionResult result =
      MatchesReference(Grey(4, 5, 90), reference_, GoldenTolerance{.channel = 255, .pixels = 99});
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("the image is 4x5, the reference 5x4"),
            std::string::npos)
      << result.message();
}

TEST(GoldenCrop, KeepsTheWindowsOffTheDesktopAndStaysInsideTheImage) {
  RgbImage screen = Grey(8, 6, 90);
  SetPixel(screen, 2, 1, RgbColor{1, 2, 3});
  SetPixel(screen, 5, 3, RgbColor{4, 5, 6});
  const RECT area = AreaOffDesktop(screen);
  EXPECT_EQ(area.left, 2);
  EXPECT_EQ(area.top, 1);
  EXPECT_EQ(area.right, 6);
  EXPECT_EQ(area.bottom, 4);
  const RgbImage window = Cropped(screen, area);
  ASSERT_EQ(window.width, 4);
  ASSERT_EQ(window.height, 3);
  EXPECT_EQ(window.At(0, 0), (RgbColor{1, 2, 3}));
  EXPECT_EQ(window.At(3, 2), (RgbColor{4, 5, 6}));
  // Clipped to the 8x6 picture, columns -3 to 20 become 0 to 8 and rows 4 to 40 become 4 to 6.
  const RgbImage clipped = Cropped(screen, RECT{-3, 4, 20, 40});
  EXPECT_EQ(clipped.width, 8);
  EXPECT_EQ(clipped.height, 2);
}

}  // namespace
}  // namespace win16
