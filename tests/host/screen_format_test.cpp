/*
 * Checks ParseScreenFormat against a table that pairs each text with the format it must give, or
 * with nullopt where it must be refused. Each row runs as a test of its own, so one wrong row does
 * not hide the rest.
 */
#include <gtest/gtest.h>

#include "host/backends.h"

namespace win16 {
namespace {

struct FormatCase {
  std::string_view text;
  std::optional<ScreenFormat> expected;
};

class ScreenFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScreenFormats, ParseOrAreRefused) {
  const FormatCase& format = GetParam();
  const std::optional<ScreenFormat> parsed = ParseScreenFormat(format.text);
  ASSERT_EQ(parsed.has_value(), format.expected.has_value()) << format.text;
  // A refused text has no fields to compare, and reading through an empty optional would be
  // undefined.
  if (!parsed) return;
  EXPECT_EQ(parsed->width, format.expected->width);
  EXPECT_EQ(parsed->height, format.expected->height);
  EXPECT_EQ(parsed->bitsPerPixel, format.expected->bitsPerPixel);
}

// A text without a depth gets 8 bits per pixel. Sides run from 1 to 32767, so 32768 is refused, as
// are depths 1 and 16. The match is strict: signs, outer blanks, a capital X and a fourth part are
// all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFormats,
    ::testing::Values(FormatCase{"640x480", ScreenFormat{640, 480, 8}},
                      FormatCase{"1024x768x4", ScreenFormat{1024, 768, 4}},
                      FormatCase{"800x600x8", ScreenFormat{800, 600, 8}},
                      FormatCase{"320x200x24", ScreenFormat{320, 200, 24}},
                      FormatCase{"1x1x32", ScreenFormat{1, 1, 32}},
                      FormatCase{"32767x32767", ScreenFormat{32767, 32767, 8}},
                      FormatCase{"", std::nullopt}, FormatCase{"640", std::nullopt},
                      FormatCase{"640x", std::nullopt}, FormatCase{"x480", std::nullopt},
                      FormatCase{"640x480x", std::nullopt}, FormatCase{"640x480x16", std::nullopt},
                      FormatCase{"640x480x1", std::nullopt}, FormatCase{"0x480", std::nullopt},
                      FormatCase{"640x0", std::nullopt}, FormatCase{"32768x10", std::nullopt},
                      FormatCase{"-640x480", std::nullopt}, FormatCase{"+640x480", std::nullopt},
                      FormatCase{"640X480", std::nullopt}, FormatCase{" 640x480", std::nullopt},
                      FormatCase{"640x480 ", std::nullopt}, FormatCase{"640x480x8x8", std::nullopt},
                      FormatCase{"99999999999x480", std::nullopt}));

}  // namespace
}  // namespace win16
