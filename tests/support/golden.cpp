#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "support/png_reader.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

fs::path ActualFile(const fs::path& reference) {
  fs::path actual = reference;
  actual.replace_filename(reference.stem().string() + "-ACTUAL.png");
  return actual;
}

bool UpdateRequested() {
  const char* update = std::getenv("BRINDLEMARK_UPDATE_GOLDEN");
  return update && std::string_view(update) == "1";
}

::testing::AssertionResult Write(const fs::path& file, const RgbImage& image) {
  fs::create_directories(file.parent_path());
  if (EdgeResult<void> written = WritePng(file, image); !written) {
    return ::testing::AssertionFailure() << "cannot write: " << written.error().Line();
  }
  return ::testing::AssertionSuccess();
}

std::string Describe(RgbColor color) {
  std::ostringstream text;
  text << "(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue) << ")";
  return text.str();
}

bool Close(RgbColor a, RgbColor b, int channel) {
  return std::abs(a.red - b.red) <= channel && std::abs(a.green - b.green) <= channel &&
         std::abs(a.blue - b.blue) <= channel;
}

// Empty when the images agree within `tolerance`, else what differs.
std::string Differences(const RgbImage& expected, const RgbImage& actual,
                        GoldenTolerance tolerance) {
  std::ostringstream text;
  if (expected.width != actual.width || expected.height != actual.height) {
    text << "the image is " << actual.width << "x" << actual.height << ", the reference "
         << expected.width << "x" << expected.height;
    return text.str();
  }
  std::size_t differing = 0;
  int firstX = 0, firstY = 0;
  int left = actual.width, top = actual.height, right = 0, bottom = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (Close(expected.At(x, y), actual.At(x, y), tolerance.channel)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (differing <= tolerance.pixels) return {};
  text << differing << " pixels differ, within (" << left << ", " << top << ") to (" << right
       << ", " << bottom << "); the first at (" << firstX << ", " << firstY << ") is "
       << Describe(actual.At(firstX, firstY)) << ", the reference has "
       << Describe(expected.At(firstX, firstY));
  return text.str();
}

}  // namespace

::testing::AssertionResult MatchesGolden(const RgbImage& image, std::string_view name,
                                         GoldenTolerance tolerance) {
  const fs::path reference =
      fs::path(BRINDLEMARK_SOURCE_DIR) / "tests" / "golden" / (std::string(name) + ".png");
  return MatchesReference(image, reference, tolerance);
}

::testing::AssertionResult MatchesReference(const RgbImage& image, const fs::path& reference,
                                            GoldenTolerance tolerance) {
  const fs::path actual = ActualFile(reference);
  if (UpdateRequested() || !fs::exists(reference)) {
    std::cerr << "golden: wrote the reference " << reference.string()
              << "; look at it before committing it\n";
    return Write(reference, image);
  }
  std::string error;
  const std::optional<RgbImage> expected = ReadPng(reference, error);
  if (!expected) return ::testing::AssertionFailure() << "cannot read the reference: " << error;
  const std::string differences = Differences(*expected, image, tolerance);
  if (differences.empty()) {
    std::error_code ignored;
    fs::remove(actual, ignored);
    return ::testing::AssertionSuccess();
  }
  const ::testing::AssertionResult written = Write(actual, image);
  if (!written) return written;
  return ::testing::AssertionFailure()
         << "the image does not match " << reference.string() << ": " << differences
         << "; the image drawn is in " << actual.string();
}

}  // namespace win16
