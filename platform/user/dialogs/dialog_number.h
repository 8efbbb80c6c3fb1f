// The numbers that SetDlgItemInt writes and GetDlgItemInt reads: decimal, with blanks allowed
// around the digits and a minus sign only when the number is signed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win16/types.h"

namespace win16 {

enum class NumberSign { Unsigned, Signed };

// The 16-bit value of `text` (0–65535 unsigned, −32768–32767 signed, as the word it is stored
// in), or nullopt when the text is not such a number.
std::optional<UINT> ParseDialogNumber(std::string_view text, NumberSign sign);

std::string FormatDialogNumber(UINT value, NumberSign sign);

}  // namespace win16
