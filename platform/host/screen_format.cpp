/*
 * Parses "640x480" or "640x480x24" by taking numbers and separators off the front of one shrinking
 * view, then checks the ranges.
 */
#include <charconv>

#include "host/backends.h"

namespace win16 {
namespace {

constexpr int kLargestSide = 32767;

// A decimal number at the front of `text`, which it then leaves after the digits.
std::optional<int> TakeNumber(std::string_view& text) {
  // from_chars would take a leading minus sign, so a digit is required first.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int ends here instead of wrapping.
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

bool TakeSeparator(std::string_view& text) {
  if (!text.starts_with('x')) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<ScreenFormat> ParseScreenFormat(std::string_view text) {
  const std::optional<int> width = TakeNumber(text);
  if (!width || !TakeSeparator(text)) return std::nullopt;
  const std::optional<int> height = TakeNumber(text);
  if (!height) return std::nullopt;
  // The depth when the text stops after the height.
  int bitsPerPixel = 8;
  if (!text.empty()) {
    const std::optional<int> bits = TakeSeparator(text) ? TakeNumber(text) : std::nullopt;
    // Text left after the depth is refused: "640x480x24x" still holds an "x" here.
    if (!bits || !text.empty()) return std::nullopt;
    bitsPerPixel = *bits;
  }
  const auto inRange = [](int side) { return side >= 1 && side <= kLargestSide; };
  const bool knownDepth =
      bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (!inRange(*width) || !inRange(*height) || !knownDepth) return std::nullopt;
  return ScreenFormat{*width, *height, bitsPerPixel};
}

}  // namespace win16
