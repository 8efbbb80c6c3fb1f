// Splits a resource script into tokens: words, numbers (decimal or 0x hexadecimal, with an
// optional L suffix), strings in double quotes (escapes \n \t \r \\ \" and "" for a quote),
// and the marks , | - { }. Comments run from // to the line's end or from /* to */.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct Token {
  enum class Kind { Word, Number, String, Comma, Pipe, Minus, Open, Close, End };
  Kind kind;
  std::string text;  // a word, a string's value, or the mark itself
  std::uint64_t number = 0;
  int line;
};

// Throws ScriptError naming `file` and the line of anything that is not a token.
std::vector<Token> Tokenize(std::string_view source, const std::string& file);

// How a token is named in an error message.
std::string Describe(const Token& token);

}  // namespace rc
