/*
 * Copies the text byte by byte between quotes, turning control bytes into hex escapes.
 */
#include "host/quoted_input.h"

#include <algorithm>
#include <cstdio>

namespace win16 {
namespace {

constexpr std::size_t kMostQuoted = 80;

}  // namespace

std::string QuotedInput(std::string_view text, char quote) {
  std::string quoted(1, quote);
  // The limit counts input bytes before escaping, so 80 control bytes come out as 320 characters.
  for (char c : text.substr(0, std::min(text.size(), kMostQuoted))) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  if (text.size() > kMostQuoted) quoted += "...";
  return quoted + quote;
}

}  // namespace win16
