/*
 * Draws straight into the headless host's screen, has a script take a shot, and reads the PNG back
 * to compare it with Surface::ColorAt. The host starts with no commands; Append adds them and
 * NextEvent runs them. A shot gives no event of its own, so each script ends in "activate", which
 * gives NextEvent something to return.
 */
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

// Every pixel different from its neighbours, and at 4 and 8 bits every palette entry in use.
void FillWithPattern(Surface& screen) {
  const int entries = screen.bitsPerPixel == 4 ? 16 : 256;
  for (int i = 0; i < entries; ++i) {
    screen.palette[i] = RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE(i * 13 + 5), 0};
  }
  // At 37 × 23 there are 851 pixels, so the running index passes through all 256 entries.
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      BYTE* pixel = screen.At(x, y);
      if (screen.Indexed()) {
        *pixel = BYTE((x + y * screen.width) % entries);
      } else {
        pixel[0] = BYTE(x * 9);
        pixel[1] = BYTE(y * 31);
        pixel[2] = BYTE(x * y + 3);
      }
    }
  }
}

class ShotAtDepth : public ::testing::TestWithParam<int> {};

TEST_P(ShotAtDepth, WritesTheColoursAPersonSees) {
  TempDir directory("shots");
  const std::filesystem::path file = directory / "screen.png";
  // The width is no multiple of 4, so a mistake in row padding would shift the colours.
  HeadlessHost host(ScreenFormat{37, 23, GetParam()}, 0, Script{}, AtScriptEnd::Throw);
  FillWithPattern(host.Screen());
  host.Append("shot " + file.string() + "\nactivate");
  ASSERT_TRUE(host.NextEvent(std::nullopt));

  std::string error;
  const std::optional<RgbImage> image = ReadPng(file, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 37);
  ASSERT_EQ(image->height, 23);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) {
      const RGBQUAD seen = host.Screen().ColorAt(x, y);
      ASSERT_EQ(image->At(x, y), (RgbColor{seen.rgbRed, seen.rgbGreen, seen.rgbBlue}))
          << "at " << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, ShotAtDepth, ::testing::Values(4, 8, 24, 32));

TEST(Shot, ThatCannotBeWrittenIsReportedAndTheScriptGoesOn) {
  TempDir directory("shots");
  const std::filesystem::path file = directory / "missing" / "screen.png";
  HeadlessHost host(ScreenFormat{4, 4, 8}, 0, Script{}, AtScriptEnd::Throw);
  host.Append("\nshot " + file.string() + "\nactivate");
  ::testing::internal::CaptureStderr();
  const std::optional<HostEvent> event = host.NextEvent(std::nullopt);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, HostEvent::Type::Activate);
  EXPECT_NE(err.find("script:2: the screenshot cannot be written: " + file.string()),
            std::string::npos)
      << err;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace win16
