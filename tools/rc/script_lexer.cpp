/*
 * Turns script text into a flat list of tokens in one pass, with a position and a line counter
 * that advance together. Run alternates between skipping space and comments and taking one token,
 * and closes the list with an End token. The first fault throws ScriptError with the current line,
 * so a caller gets either the whole list or none of it.
 */
#include "script_lexer.h"

#include <cctype>
#include <optional>

#include "script_error.h"

namespace rc {
namespace {

bool IsWordStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsWordPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Strips one L suffix, then a 0x prefix: "0x1FL" gives 31. A leading zero does not mean octal, so
// "010" is ten. A bare "0x" keeps base 10 and fails on the x.
std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  if (!text.empty() && (text.back() == 'L' || text.back() == 'l')) text.remove_suffix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : -1;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Tested after each digit, so value is at most 32 bits wide before the next multiplication and
    // the 64-bit sum cannot overflow, however long the number is.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return value;
}

class Lexer {
 public:
  Lexer(std::string_view source, const std::string& file) : source_(source), file_(file) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    // Skipping comes before the end test, so space or a comment at the end of the source never
    // leads Next to read past it.
    for (SkipSpaceAndComments(); at_ < source_.size(); SkipSpaceAndComments()) {
      tokens.push_back(Next());
    }
    tokens.push_back(Token{Token::Kind::End, "end of file", 0, line_});
    return tokens;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw ScriptError(file_, line_, message);
  }

  void SkipSpaceAndComments() {
    while (at_ < source_.size()) {
      char c = source_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++at_;
      } else if (source_.substr(at_, 2) == "//") {
        while (at_ < source_.size() && source_[at_] != '\n') ++at_;
      } else if (source_.substr(at_, 2) == "/*") {
        SkipBlockComment();
      } else {
        return;
      }
    }
  }

  void SkipBlockComment() {
    int startLine = line_;
    std::size_t close = source_.find("*/", at_ + 2);
    if (close == std::string_view::npos) {
      line_ = startLine;
      Fail("unterminated comment");
    }
    // Newlines inside the comment must be counted here, or later tokens would carry lines that are
    // too low.
    for (; at_ < close; ++at_) line_ += source_[at_] == '\n';
    at_ = close + 2;
  }

  // Needs at_ to be inside the source. Words, numbers and strings start with at_ on their first
  // character; for a mark it has already moved past.
  Token Next() {
    char c = source_[at_];
    if (IsWordStart(c)) return Token{Token::Kind::Word, TakeWhile(IsWordPart), 0, line_};
    if (std::isdigit(static_cast<unsigned char>(c))) return NumberToken();
    if (c == '"') return StringToken();
    ++at_;
    switch (c) {
      case ',':
        return Mark(Token::Kind::Comma, c);
      case '|':
        return Mark(Token::Kind::Pipe, c);
      case '-':
        return Mark(Token::Kind::Minus, c);
      case '{':
        return Mark(Token::Kind::Open, c);
      case '}':
        return Mark(Token::Kind::Close, c);
    }
    Fail(std::string("unexpected character '") + c + "'");
  }

  Token Mark(Token::Kind kind, char c) const { return Token{kind, std::string(1, c), 0, line_}; }

  std::string TakeWhile(bool (*accept)(char)) {
    std::size_t begin = at_;
    while (at_ < source_.size() && accept(source_[at_])) ++at_;
    return std::string(source_.substr(begin, at_ - begin));
  }

  Token NumberToken() {
    // Takes letters as well as digits, so "12ab" is reported as one bad number and not split into
    // 12 and ab.
    std::string text = TakeWhile(IsWordPart);
    std::optional<std::uint64_t> value = ParseNumber(text);
    if (!value) Fail("bad number '" + text + "'");
    return Token{Token::Kind::Number, text, *value, line_};
  }

  Token StringToken() {
    std::string text;
    for (++at_;; ++at_) {
      // A string cannot run over a line end, which is why line_ needs no update in this loop.
      if (at_ >= source_.size() || source_[at_] == '\n') Fail("unterminated string");
      char c = source_[at_];
      if (c == '"') {
        // A doubled quote stands for one: "a""b" yields a"b. The extra step passes the second
        // quote, and the loop's own step then moves on.
        if (at_ + 1 < source_.size() && source_[at_ + 1] == '"') {
          text += '"';
          ++at_;
          continue;
        }
        ++at_;
        return Token{Token::Kind::String, text, 0, line_};
      }
      if (c == '\\') c = Escaped();
      text += c;
    }
  }

  // Leaves at_ on the escaped character for StringToken's loop to step over. The end of the source
  // is treated as a newline, so a trailing backslash is reported as an unterminated string.
  char Escaped() {
    ++at_;
    char c = at_ < source_.size() ? source_[at_] : '\n';
    switch (c) {
      case 'n':
        return '\n';
      case 't':
        return '\t';
      case 'r':
        return '\r';
      case '\\':
        return '\\';
      case '"':
        return '"';
      case '\n':
        Fail("unterminated string");
    }
    Fail(std::string("unknown escape '\\") + c + "' in string");
  }

  std::string_view source_;
  const std::string& file_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view source, const std::string& file) {
  return Lexer(source, file).Run();
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case Token::Kind::End:
      return "end of file";
    case Token::Kind::String:
      return "string \"" + token.text + "\"";
    default:
      return "'" + token.text + "'";
  }
}

}  // namespace rc
