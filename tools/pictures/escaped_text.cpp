/*
 * Turns arbitrary bytes into one line of printable text and back. Escaping walks from the front,
 * taking a whole multi-byte character or a single byte at each step; unescaping is one pass the
 * other way. Doubling the backslash keeps a literal one from being read as the start of a
 * sequence.
 */
#include "escaped_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the well-formed UTF-8 character of a printable code point (at least U+00A0,
// past the C1 controls) at the start of `text`; 0 when there is none.
std::size_t PrintableCharacter(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t lead = byte(0);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                                                      : 0;
  if (length == 0 || text.size() < length) return 0;
  // The mask keeps the payload bits of the lead byte: for C3 A9 it is 0x1F, leaving 3, and the
  // next byte adds six bits, 3 << 6 | 0x29 = 0xE9.
  std::uint32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  // By length, the least code point accepted: 0xA0 shuts out the C1 controls, the other two
  // overlong forms.
  constexpr std::uint32_t kShortest[] = {0, 0, 0xA0, 0x800, 0x10000};
  return point >= kShortest[length] && point <= 0x10FFFF ? length : 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    auto c = static_cast<std::uint8_t>(text.front());
    std::size_t length = 1;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if ((length = PrintableCharacter(text)) > 0) {
      out.append(text.substr(0, length));
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
      // The failed test above set `length` to 0, with which the loop would never advance.
      length = 1;
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string Unescaped(std::string_view escaped) {
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    char next = i + 1 < escaped.size() ? escaped[i + 1] : '\0';
    if (escaped[i] != '\\') {
      out += escaped[i];
    } else if (next == '\\' || next == 't' || next == 'n' || next == 'r') {
      out += next == '\\' ? '\\' : next == 't' ? '\t' : next == 'n' ? '\n' : '\r';
      // Skipping the second character stops two backslashes and an n from being read as a
      // backslash and a line feed.
      ++i;
    } else if (next == 'x' && i + 3 < escaped.size() && HexDigit(escaped[i + 2]) >= 0 &&
               HexDigit(escaped[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(escaped[i + 2]) * 16 + HexDigit(escaped[i + 3]));
      i += 3;
    } else {
      out += escaped[i];
    }
  }
  return out;
}
