// Golden images: what is drawn is compared with a reference PNG under tests/golden/.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "host/png_image.h"

namespace win16 {

// Exact by default; text drawing may allow a little.
struct GoldenTolerance {
  int channel = 0;         // largest difference let pass in any colour channel
  std::size_t pixels = 0;  // how many pixels may differ by more than that
};

// Compares `image` with tests/golden/<name>.png. A missing reference is written and the check
// passes (look at every new reference before committing it); on a mismatch <name>-ACTUAL.png is
// written beside the reference. With BRINDLEMARK_UPDATE_GOLDEN=1 in the environment the
// reference is rewritten instead.
::testing::AssertionResult MatchesGolden(const RgbImage& image, std::string_view name,
                                         GoldenTolerance tolerance = {});

// The same against any reference file; the mismatch goes to <stem>-ACTUAL.png beside it.
::testing::AssertionResult MatchesReference(const RgbImage& image,
                                            const std::filesystem::path& reference,
                                            GoldenTolerance tolerance = {});

}  // namespace win16
