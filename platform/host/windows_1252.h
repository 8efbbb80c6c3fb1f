// The platform's character set, Windows-1252: Latin-1 with printable characters in place of
// most of the C1 controls (0x80-0x9F: the euro sign, typographic quotes, dashes and others).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win16/types.h"

namespace win16 {

// The byte of a Unicode character; nullopt for a character the set has no byte for (and for
// the C1 controls, which the set replaces).
std::optional<BYTE> Windows1252Byte(char32_t character);

// UTF-8 text as Windows-1252 bytes: `refused` when a character had no byte, which is then left
// out. Malformed UTF-8 is left out too.
struct Windows1252Text {
  std::string bytes;
  bool refused = false;
};
Windows1252Text Windows1252FromUtf8(std::string_view utf8);

}  // namespace win16
