// wsprintf as the 16-bit platform formats: %c %d %i %u %x %X %s and %%, with the flags '-'
// (align left), '#' (0x before hexadecimal) and '0' (pad with zeros), a width, a precision
// (fewest digits, or most characters of a text), and 'l' before a number to take 32 bits;
// without it a number is 16 bits. The output stops at 1024 bytes with its zero.
#include <cstdarg>
#include <string>
#include <string_view>

#include "kernel/text_buffers.h"
#include "win16/kernel.h"

namespace {

constexpr int kOutputLimit = 1024;

struct Conversion {
  bool alignLeft = false;
  bool hexPrefix = false;
  bool padWithZeros = false;
  int width = 0;
  int precision = -1;  // none
  bool wide = false;   // 'l': 32 bits
  char type = 0;
};

int ReadCount(const char*& at) {
  int count = 0;
  while (*at >= '0' && *at <= '9') {
    // Digits past the limit are still consumed but no longer added, so the count stays at most
    // 1023 * 10 + 9 = 10239 and cannot overflow.
    if (count < kOutputLimit) count = count * 10 + (*at - '0');
    ++at;
  }
  return count;
}

Conversion ReadConversion(const char*& at) {
  Conversion conversion;
  // Flags may come in any order or repeat. Leading zeros are used up here, so "%-08d" leaves 8 as
  // the width.
  for (;; ++at) {
    if (*at == '-')
      conversion.alignLeft = true;
    else if (*at == '#')
      conversion.hexPrefix = true;
    else if (*at == '0')
      conversion.padWithZeros = true;
    else
      break;
  }
  conversion.width = ReadCount(at);
  // A point without digits gives precision 0, which differs from -1: "%.s" prints no characters.
  if (*at == '.') conversion.precision = ReadCount(++at);
  if (*at == 'l') {
    conversion.wide = true;
    ++at;
  }
  conversion.type = *at;
  // The terminating zero is not stepped over, so the loop in Format still meets it and stops.
  if (*at != '\0') ++at;
  return conversion;
}

std::string Digits(DWORD magnitude, int base, bool capitals) {
  const char* digits = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // Runs at least once, so zero gives "0" and not an empty text.
  do {
    text.insert(text.begin(), digits[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return text;
}

// The sign or prefix, then the digits: zero padding goes between the two.
void AppendPadded(std::string& out, const Conversion& conversion, std::string_view prefix,
                  std::string_view body) {
  int padding = conversion.width - static_cast<int>(prefix.size() + body.size());
  if (padding < 0) padding = 0;
  if (conversion.alignLeft) {
    out.append(prefix).append(body).append(padding, ' ');
  } else if (conversion.padWithZeros) {
    out.append(prefix).append(padding, '0').append(body);
  } else {
    out.append(padding, ' ').append(prefix).append(body);
  }
}

// The list is passed by reference so that each argument taken here moves Format on to the next
// one.
void AppendNumber(std::string& out, const Conversion& conversion, va_list& args) {
  DWORD raw = static_cast<DWORD>(va_arg(args, int));
  // Without 'l' only the low 16 bits count: 70000 prints as 4464.
  if (!conversion.wide) raw &= 0xFFFF;
  bool isSigned = conversion.type == 'd' || conversion.type == 'i';
  bool negative =
      isSigned && (conversion.wide ? static_cast<LONG>(raw) < 0 : static_cast<SHORT>(raw) < 0);
  DWORD magnitude = raw;
  // Subtracting unsigned also serves the lowest value, which has no positive counterpart: 0x8000
  // gives 32768, and 0xFFFF gives 1.
  if (negative) magnitude = conversion.wide ? 0u - raw : (0x10000u - raw);
  bool hex = conversion.type == 'x' || conversion.type == 'X';
  std::string digits = Digits(magnitude, hex ? 16 : 10, conversion.type == 'X');
  // Precision zeros join the digits before the sign is added, so -5 with "%.3d" becomes "-005".
  if (conversion.precision > static_cast<int>(digits.size())) {
    digits.insert(0, conversion.precision - digits.size(), '0');
  }
  std::string_view prefix = negative ? "-" : "";
  if (hex && conversion.hexPrefix) prefix = conversion.type == 'X' ? "0X" : "0x";
  AppendPadded(out, conversion, prefix, digits);
}

void AppendText(std::string& out, const Conversion& conversion, va_list& args) {
  // The text needs its terminating zero even when a precision cuts it, since its whole length is
  // measured first.
  const char* text = va_arg(args, const char*);
  std::string_view body = text ? std::string_view(text) : std::string_view("(null)");
  if (conversion.precision >= 0 && static_cast<std::size_t>(conversion.precision) < body.size()) {
    body = body.substr(0, conversion.precision);
  }
  Conversion spaced = conversion;
  spaced.padWithZeros = false;
  AppendPadded(out, spaced, "", body);
}

std::string Format(const char* format, va_list& args) {
  std::string out;
  // The length is checked only between pieces, so one wide conversion can pass the limit;
  // CopyTextCut then trims the result to 1023 bytes and a zero.
  for (const char* at = format; *at != '\0' && out.size() < kOutputLimit;) {
    if (*at != '%') {
      out += *at++;
      continue;
    }
    Conversion conversion = ReadConversion(++at);
    switch (conversion.type) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
        AppendNumber(out, conversion, args);
        break;
      case 'c': {
        char character[1] = {static_cast<char>(va_arg(args, int))};
        AppendPadded(out, conversion, "", std::string_view(character, 1));
        break;
      }
      case 's':
        AppendText(out, conversion, args);
        break;
      case '\0':
        break;
      default:  // "%%" and unknown types stand for the character itself
        out += conversion.type;
    }
  }
  return out;
}

}  // namespace

// The buffer's size is not passed in, so the caller must have room for the result, up to 1024
// bytes.
int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr || format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  return win16::CopyTextCut(text, buffer, kOutputLimit);
}
