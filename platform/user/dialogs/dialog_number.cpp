/*
 * Converts between a dialog control's decimal text and a 16-bit value, where the sign mode decides
 * the range and whether a leading minus counts.
 */
#include "user/dialogs/dialog_number.h"

namespace win16 {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<UINT> ParseDialogNumber(std::string_view text, NumberSign sign) {
  text = TrimBlanks(text);
  const bool negative = sign == NumberSign::Signed && !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const long largest = sign == NumberSign::Unsigned ? 65535 : (negative ? 32768 : 32767);
  long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the value never passes 655359 and a long run of digits can't
    // overflow.
    if (value > largest) return std::nullopt;
  }
  // A negative number is returned as its word: -5 becomes 65531.
  return static_cast<UINT>(negative ? -value : value);
}

std::string FormatDialogNumber(UINT value, NumberSign sign) {
  // The cast reads the word as signed again, so 65535 is written as -1.
  if (sign == NumberSign::Signed) return std::to_string(static_cast<SHORT>(value));
  return std::to_string(value);
}

}  // namespace win16
