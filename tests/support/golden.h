// Golden images: what is drawn is compared with a reference PNG under tests/golden/.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "host/png_image.h"

namespace win16 {

// Exact by default.
struct GoldenTolerance {
  int channel = 0;         // largest difference let pass in any colour channel
  std::size_t pixels = 0;  // how many pixels may differ by more than that
};

// What every reference with text in it allows: FreeType's hinting may move a pixel of a glyph
// between releases.
inline constexpr GoldenTolerance kTextTolerance{.channel = 255, .pixels = 60};

// Compares `image` with tests/golden/<name>.png. On a mismatch <name>-ACTUAL.png is written beside
// the reference. A missing reference fails the check and writes <name>-ACTUAL.png the same way
// when BRINDLEMARK_GOLDEN_STRICT=1 (as under CI); otherwise it is written and the check passes
// (look at every new reference before committing it). With BRINDLEMARK_UPDATE_GOLDEN=1 the
// reference is rewritten instead.
::testing::AssertionResult MatchesGolden(const RgbImage& image, std::string_view name,
                                         GoldenTolerance tolerance = {});

// The same against any reference file; the mismatch goes to <stem>-ACTUAL.png beside it.
::testing::AssertionResult MatchesReference(const RgbImage& image,
                                            const std::filesystem::path& reference,
                                            GoldenTolerance tolerance = {});

// The part of `image` inside `area` (clipped to the image), so a reference holds only the window
// under test.
RgbImage Cropped(const RgbImage& image, const RECT& area);

// The smallest rectangle holding every pixel that differs from the top-left one: the windows on
// a desktop of one colour.
RECT AreaOffDesktop(const RgbImage& image);

// Compares the windows on a screen of one colour (what lies off the desktop) with
// tests/golden/<name>.png.
::testing::AssertionResult WindowsMatchGolden(const RgbImage& screen, std::string_view name,
                                              GoldenTolerance tolerance = kTextTolerance);

}  // namespace win16
