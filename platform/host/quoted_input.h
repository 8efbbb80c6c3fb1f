// Outside input as an error message quotes it: at most 80 characters, control characters
// escaped, so that a bad line of any length cannot flood or drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

// `text` between `quote` characters; past 80 characters it is cut and ends in "...".
std::string QuotedInput(std::string_view text, char quote = '\'');

}  // namespace win16
