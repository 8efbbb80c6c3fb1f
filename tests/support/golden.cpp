/*
 * Compares an image with a reference PNG pixel by pixel and reports the first difference and the
 * area that holds them all. MatchesGolden turns a name into a path and WindowsMatchGolden first
 * crops the screen to its windows; both end in MatchesReference, which decides between comparing,
 * failing and writing the reference. Two environment variables steer that choice. A drawn image
 * that fails is kept beside its reference, and a later match removes it.
 */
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

// "golden/box.png" becomes "golden/box-ACTUAL.png".
fs::path ActualFile(const fs::path& reference) {
  fs::path actual = reference;
  actual.replace_filename(reference.stem().string() + "-ACTUAL.png");
  return actual;
}

// Only the exact value "1" counts; "true" or an empty value leaves the switch off.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::string_view(value) == "1";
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

// The limit is inclusive: with `channel` 2, values 100 and 102 are close, 100 and 103 are not.
bool Close(RgbColor a, RgbColor b, int channel) {
  return std::abs(a.red - b.red) <= channel && std::abs(a.green - b.green) <= channel &&
         std::abs(a.blue - b.blue) <= channel;
}

// Empty when the images agree within `tolerance`, else what differs.
std::string Differences(const RgbImage& expected, const RgbImage& actual,
                        GoldenTolerance tolerance) {
  std::ostringstream text;
  // Sizes come first because the loop below reads both images at the same coordinates.
  if (expected.width != actual.width || expected.height != actual.height) {
    text << "the image is " << actual.width << "x" << actual.height << ", the reference "
         << expected.width << "x" << expected.height;
    return text.str();
  }
  std::size_t differing = 0;
  int firstX = 0, firstY = 0;
  // The box starts inside out, so the first differing pixel sets all four edges. Right and bottom
  // are exclusive: a single pixel at (5, 7) gives (5, 7) to (6, 8).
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
  // Exactly `pixels` differing pixels still pass. Beyond that the count is at least 1, so firstX
  // and firstY hold a real position.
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
  const bool missing = !fs::exists(reference);
  // Tested before the update switch, so in strict mode a missing reference fails even when
  // updating is on.
  if (missing && Set("BRINDLEMARK_GOLDEN_STRICT")) {
    const ::testing::AssertionResult written = Write(actual, image);
    if (!written) return written;
    return ::testing::AssertionFailure() << "there is no reference " << reference.string()
                                         << "; the image drawn is in " << actual.string();
  }
  // Nothing is compared on this path: the image becomes the reference, and the check passes if it
  // could be written.
  if (missing || Set("BRINDLEMARK_UPDATE_GOLDEN")) {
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
    // Clears the picture left by an earlier failure. The error_code form keeps a failed removal
    // from throwing and spoiling a passed check.
    fs::remove(actual, ignored);
    return ::testing::AssertionSuccess();
  }
  const ::testing::AssertionResult written = Write(actual, image);
  // If the image cannot be saved, that failure is reported in place of the differences.
  if (!written) return written;
  return ::testing::AssertionFailure()
         << "the image does not match " << reference.string() << ": " << differences
         << "; the image drawn is in " << actual.string();
}

RgbImage Cropped(const RgbImage& image, const RECT& area) {
  const int left = std::clamp<int>(area.left, 0, image.width);
  const int top = std::clamp<int>(area.top, 0, image.height);
  // Left is the lower bound for right, so the width cannot go negative. An area from 120 to 150 on
  // an image 100 wide gives left = right = 100 and an empty part.
  const int right = std::clamp<int>(area.right, left, image.width);
  const int bottom = std::clamp<int>(area.bottom, top, image.height);
  RgbImage part{right - left, bottom - top, {}};
  part.bytes.reserve(std::size_t(part.width) * part.height * 3);
  for (int y = top; y < bottom; ++y) {
    // Rows are packed at three bytes a pixel: with width 100, y 2 and left 10, the row starts at
    // byte (200 + 10) * 3 = 630.
    const auto row = image.bytes.begin() + (std::ptrdiff_t(y) * image.width + left) * 3;
    part.bytes.insert(part.bytes.end(), row, row + std::ptrdiff_t(part.width) * 3);
  }
  return part;
}

::testing::AssertionResult WindowsMatchGolden(const RgbImage& screen, std::string_view name,
                                              GoldenTolerance tolerance) {
  return MatchesGolden(Cropped(screen, AreaOffDesktop(screen)), name, tolerance);
}

RECT AreaOffDesktop(const RgbImage& image) {
  // The top-left pixel stands for the desktop, so no window may cover that corner.
  const RgbColor desktop = image.At(0, 0);
  int left = image.width, top = image.height, right = 0, bottom = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == desktop) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  // Any pixel found makes right at least 1, so 0 means that the whole image has one colour. The
  // empty rectangle then crops to an empty image.
  if (right == 0) return RECT{};
  return RECT{SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
}

}  // namespace win16
