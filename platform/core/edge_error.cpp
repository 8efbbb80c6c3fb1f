/*
 * Builds the printed text of an edge error. Line and Quote pass outside text through
 * AppendEscaped, which makes control bytes visible and leaves bytes from 0x80 up alone, so UTF-8
 * survives.
 */
#include "core/edge_error.h"

#include <cstdio>

namespace win16 {
namespace {

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// A UTF-8 continuation byte belongs to the character before it.
bool StartsCharacter(unsigned char c) {
  return (c & 0xC0) != 0x80;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControl(byte)) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // Room for four characters, such as \x1B, and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
}

}  // namespace

std::string EdgeError::Line() const {
  std::string line;
  AppendEscaped(line, input);
  if (!place.empty()) {
    line += ':';
    AppendEscaped(line, place);
  }
  line += ": ";
  // Text that Quote has already escaped is not escaped twice, since a backslash is not a control
  // byte.
  AppendEscaped(line, message);
  return line;
}

std::string EdgeError::Quote(std::string_view text) {
  std::size_t end = 0;
  int characters = 0;
  while (end < text.size()) {
    // Only the first byte of a character counts, so the cut falls before the 81st character and
    // never inside one.
    if (StartsCharacter(static_cast<unsigned char>(text[end])) &&
        characters++ == kQuotedCharacters) {
      break;
    }
    ++end;
  }
  std::string quoted = "'";
  AppendEscaped(quoted, text.substr(0, end));
  quoted += '\'';
  if (end < text.size()) quoted += "...";
  return quoted;
}

}  // namespace win16
