/*
 * Turns UTF-8 into Windows-1252 bytes in two stages: a decoder takes one code point off the text
 * and moves the position along, then a range test and a table search find its byte. Sequences the
 * decoder rejects are dropped silently, while a decoded character without a byte sets the refused
 * flag. No state is kept between calls.
 */
#include "host/windows_1252.h"

#include <array>

namespace win16 {
namespace {

// The characters at 0x80-0x9F, 0 where the set leaves a byte undefined.
constexpr std::array<char32_t, 32> kHighControlsReplaced{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

// The next character of `utf8` from `at`, which moves past it; nullopt for a malformed one.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    code = lead & 0x07;
  } else {
    // A stray continuation byte (0x80-0xBF) or one from 0xF8 up ends here, already stepped over,
    // so the caller's loop still advances.
    return std::nullopt;
  }
  for (; continuation > 0; --continuation, ++at) {
    if (at >= utf8.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(utf8[at]);
    // The offending byte is not consumed but read next as a lead: in C3 41 only the C3 is lost.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // E2 82 AC gathers 0x2, then 0x82, then 0x20AC, the euro sign.
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

}  // namespace

std::optional<BYTE> Windows1252Byte(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<BYTE>(character);
  }
  for (std::size_t i = 0; i < kHighControlsReplaced.size(); ++i) {
    if (kHighControlsReplaced[i] != 0 && kHighControlsReplaced[i] == character) {
      // 0x2019 stands at index 18, which gives 0x92.
      return static_cast<BYTE>(0x80 + i);
    }
  }
  return std::nullopt;
}

Windows1252Text Windows1252FromUtf8(std::string_view utf8) {
  Windows1252Text text;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> character = NextCharacter(utf8, at);
    if (!character) continue;
    if (const std::optional<BYTE> byte = Windows1252Byte(*character)) {
      text.bytes += static_cast<char>(*byte);
    } else {
      text.refused = true;
    }
  }
  return text;
}

}  // namespace win16
