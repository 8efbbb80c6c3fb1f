/*
 * Works out a desktop's whole-number scale from two texts the caller supplies, trying the explicit
 * factor first, then the dots per inch, and falling back to 1.
 */
#include "host/desktop_scale.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "host/backends.h"

namespace win16 {
namespace {

constexpr int kBaseDpi = 96;

// Blanks are skipped by hand because from_chars does not skip them; text after the number is
// ignored.
std::optional<double> PositiveNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as a negation so that NaN is refused too.
  if (error != std::errc() || !(value > 0)) return std::nullopt;
  return value;
}

// The value of `name` in an X resource database's text.
std::optional<std::string_view> Resource(std::string_view database, std::string_view name) {
  while (!database.empty()) {
    const std::size_t end = std::min(database.find('\n'), database.size());
    const std::string_view line = database.substr(0, end);
    // The min covers a last line without a newline, where end + 1 would pass the end.
    database.remove_prefix(std::min(end + 1, database.size()));
    if (line.starts_with(name) && line.substr(name.size()).starts_with(':')) {
      return line.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

int Rounded(double factor) {
  // Halves round up: 144 dpi is 1.5, giving 2, while 120 dpi is 1.25, giving 1. Clamping before
  // the cast keeps huge values within int.
  return static_cast<int>(std::clamp(factor + 0.5, 1.0, static_cast<double>(kLargestScale)));
}

}  // namespace

int XDesktopScale(const char* gdkScale, std::string_view resources) {
  if (gdkScale != nullptr) {
    if (const std::optional<double> scale = PositiveNumber(gdkScale)) return Rounded(*scale);
  }
  if (const std::optional<std::string_view> dpi = Resource(resources, "Xft.dpi")) {
    if (const std::optional<double> value = PositiveNumber(*dpi)) return Rounded(*value / kBaseDpi);
  }
  return 1;
}

}  // namespace win16
