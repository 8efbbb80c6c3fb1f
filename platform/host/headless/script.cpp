/*
 * Turns script text into a list of typed commands. ParseScript cuts the text into lines and hands
 * each to ParseLine, which finds the first word in kCommands and lets that entry's Arguments value
 * choose how the rest is read. The helpers work on views into the caller's text and throw
 * LineError for a bad argument; ParseScript catches it and returns an error with the line's
 * number. The first bad line therefore ends the parse, and the commands read before it are
 * dropped. No state is kept between calls.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace win16 {
namespace {

using Verb = ScriptCommand::Verb;

// What follows a command word.
enum class Arguments { None, Milliseconds, Point, Child, Button, Key, Text, File };

// One row of the command table: ParseLine copies `verb` into the command and switches on
// `arguments`, so a command that takes a known kind of argument needs only a new row here.
struct CommandWord {
  std::string_view word;
  Verb verb;
  Arguments arguments;
};

// The size is written out: one row too many does not compile, while one too few leaves a zeroed
// entry with an empty word. Row order does not matter, because whole words are compared and "move"
// cannot match "moveto".
constexpr std::array<CommandWord, 14> kCommands{{
    {"wait", Verb::Wait, Arguments::Milliseconds},
    {"move", Verb::Move, Arguments::Point},
    {"moveto", Verb::MoveTo, Arguments::Child},
    {"press", Verb::Press, Arguments::Button},
    {"release", Verb::Release, Arguments::Button},
    {"click", Verb::Click, Arguments::Button},
    {"key", Verb::Key, Arguments::Key},
    {"keydown", Verb::KeyDown, Arguments::Key},
    {"keyup", Verb::KeyUp, Arguments::Key},
    {"type", Verb::Type, Arguments::Text},
    {"deactivate", Verb::Deactivate, Arguments::None},
    {"activate", Verb::Activate, Arguments::None},
    {"shot", Verb::Shot, Arguments::File},
    {"hold", Verb::Hold, Arguments::Milliseconds},
}};

struct NamedButton {
  std::string_view name;
  MouseButton button;
};

constexpr std::array<NamedButton, 3> kButtons{{
    {"left", MouseButton::Left},
    {"right", MouseButton::Right},
    {"middle", MouseButton::Middle},
}};

struct NamedModifier {
  std::string_view prefix;
  KeyModifier modifier;
};

// The prefixes stand without their '+', because ParseKey cuts the text before it.
constexpr std::array<NamedModifier, 3> kModifiers{{
    {"shift", kShift},
    {"ctrl", kControl},
    {"alt", kAlt},
}};

// Thrown while one line is parsed; becomes the edge error of that line.
struct LineError {
  std::string message;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Texts of different length are never equal. The casts are needed because std::tolower is
// undefined for the negative values a plain char can have.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The words are views into `text` and live no longer than it does. Empty or blank text gives an
// empty vector.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    // Blanks at the end of the text leave `start` at its end; without this test they would add an
    // empty word.
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// The reference is to an entry of the constant table, so the caller may keep it.
const CommandWord& FindCommand(std::string_view word) {
  for (const CommandWord& command : kCommands) {
    if (SameIgnoringCase(word, command.word)) return command;
  }
  throw LineError{"unknown command " + EdgeError::Quote(word)};
}

// Exactly `count` blank-separated arguments, or an error naming what `needs` describes.
std::vector<std::string_view> ExpectWords(const CommandWord& command, std::string_view rest,
                                          std::size_t count, std::string_view needs) {
  std::vector<std::string_view> words = SplitWords(rest);
  const std::string name(command.word);
  if (words.size() < count) throw LineError{"'" + name + "' needs " + std::string(needs)};
  if (words.size() > count) {
    // The word at index `count` is the first one too many, so "wait 5 6" quotes the 6.
    throw LineError{"too many arguments for '" + name + "': " + EdgeError::Quote(words[count])};
  }
  return words;
}

template <typename Number>
std::optional<Number> ParseDecimal(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12ms" stops at the m and is refused. std::from_chars also
  // fails on empty text, a leading '+', a value too large for Number, and a minus sign when Number
  // is unsigned.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

DWORD ParseMilliseconds(std::string_view text) {
  const std::optional<DWORD> value = ParseDecimal<DWORD>(text);
  if (!value)
    throw LineError{EdgeError::Quote(text) + " is not a number of milliseconds (0 to 4294967295)"};
  return *value;
}

// Any coordinate is taken; the platform holds the cursor to the screen, so one beyond the
// platform's 16-bit range is held to that range here.
SHORT ParseCoordinate(std::string_view text) {
  const std::optional<int> value = ParseDecimal<int>(text);
  if (!value) throw LineError{EdgeError::Quote(text) + " is not a whole number"};
  // 40000 becomes 32767 here, where a cast alone would wrap it to -25536.
  return static_cast<SHORT>(std::clamp<int>(*value, std::numeric_limits<SHORT>::min(),
                                            std::numeric_limits<SHORT>::max()));
}

// A dialog id as templates give it: 0 to 65535, or negative down to -32768 (-1 for the
// labels).
WORD ParseChildId(std::string_view text) {
  const std::optional<int> value = ParseDecimal<int>(text);
  if (!value || *value < std::numeric_limits<SHORT>::min() ||
      *value > std::numeric_limits<WORD>::max()) {
    throw LineError{EdgeError::Quote(text) + " is not a dialog id (-32768 to 65535)"};
  }
  // A negative id wraps to its 16-bit pattern, so -1 and 65535 give the same id.
  return static_cast<WORD>(*value);
}

// "ID", or "ID DX DY".
void ParseChild(const CommandWord& word, std::string_view rest, ScriptCommand& command) {
  const std::vector<std::string_view> words = SplitWords(rest);
  // Two words already count as the long form, so "moveto 5 10" is told that DX DY are needed, not
  // that it has an argument too many.
  const std::size_t count = words.size() <= 1 ? 1 : 3;
  // Called only for its check: it throws unless there are exactly `count` words, which the
  // indexing below relies on. With the id alone, `point` keeps its zero offset.
  ExpectWords(word, rest, count, count == 1 ? "a dialog id" : "a dialog id and two numbers DX DY");
  command.childId = ParseChildId(words[0]);
  if (count == 3) command.point = POINT{ParseCoordinate(words[1]), ParseCoordinate(words[2])};
}

MouseButton ParseButton(std::string_view text) {
  for (const NamedButton& named : kButtons) {
    if (SameIgnoringCase(text, named.name)) return named.button;
  }
  throw LineError{"unknown mouse button " + EdgeError::Quote(text) + " (left, right or middle)"};
}

KeyModifier ParseModifier(std::string_view prefix) {
  for (const NamedModifier& named : kModifiers) {
    if (SameIgnoringCase(prefix, named.prefix)) return named.modifier;
  }
  throw LineError{"unknown key prefix " + EdgeError::Quote(std::string(prefix) + "+") +
                  " (shift+, ctrl+ or alt+)"};
}

// "ctrl+shift+F1": prefixes, each at most once, then a key name.
void ParseKey(std::string_view text, ScriptCommand& command) {
  std::size_t plus;
  // Each pass strips one prefix: "ctrl+shift+F1" sets kControl, then kShift, giving 3, and leaves
  // "F1". Every '+' ends a prefix, so a key name cannot contain one.
  while ((plus = text.find('+')) != std::string_view::npos) {
    const KeyModifier modifier = ParseModifier(text.substr(0, plus));
    if (command.modifiers & modifier) {
      throw LineError{"key prefix " + EdgeError::Quote(text.substr(0, plus + 1)) + " given twice"};
    }
    command.modifiers |= modifier;
    text.remove_prefix(plus + 1);
  }
  if (text.empty()) throw LineError{"a key name must follow the prefix"};
  const std::optional<WORD> key = VirtualKeyFromName(text);
  if (!key) throw LineError{"unknown key name " + EdgeError::Quote(text)};
  command.virtualKey = *key;
}

// One character of UTF-8 text starting at `at`: its code point and its length in bytes; nullopt
// for bytes that are not UTF-8.
struct Utf8Character {
  unsigned code;
  std::size_t length;
};

std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return Utf8Character{lead, 1};
  // Length 0 marks bytes that cannot start a character: continuation bytes, and 0xC0 and 0xC1,
  // which could only begin overlong forms.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // The length test must come before the loop, which reads the following bytes without checking
  // the end of the text.
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return std::nullopt;
  // The shift leaves just the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
  // For C3 A9 the lead gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  unsigned code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3Fu);
  }
  constexpr std::array<unsigned, 5> kShortestForm{0, 0, 0x80, 0x800, 0x10000};
  // Refuses a character written in more bytes than it needs: E0 80 80 decodes to 0, below the
  // 0x800 where three-byte forms start.
  if (code < kShortestForm[length] || code > 0x10FFFF) return std::nullopt;
  return Utf8Character{code, length};
}

// The text of `type` is UTF-8; each character becomes one Latin-1 byte, the platform's
// character set. Only Tab among the control characters has a key that types it.
std::string ToTypedCharacters(std::string_view utf8) {
  std::string typed;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(utf8, at);
    if (!character) throw LineError{"the text to type is not valid UTF-8"};
    const unsigned code = character->code;
    if (code > 0xFF) {
      throw LineError{"the text to type has a character beyond Latin-1, which cannot be typed"};
    }
    // Refuses 0x00 to 0x1F except Tab, and 0x7F to 0x9F.
    if ((code < 0x20 && code != '\t') || (code >= 0x7F && code < 0xA0)) {
      throw LineError{"the text to type has a control character, which no key types"};
    }
    typed.push_back(static_cast<char>(code));
    at += character->length;
  }
  return typed;
}

// `type` keeps the rest of the line after the one blank that ends the command word.
std::string_view TextAfterOneBlank(std::string_view afterWord) {
  if (afterWord.empty() || afterWord.size() == 1) {
    throw LineError{"'type' needs the text to type"};
  }
  // Further blanks belong to the text: two blanks after the word type one.
  return afterWord.substr(1);
}

// Expects a line that is not empty and does not start with a blank, as ParseScript leaves it;
// otherwise the command word would be empty.
ScriptCommand ParseLine(std::string_view line, int number) {
  const std::size_t wordEnd = std::find_if(line.begin(), line.end(), IsBlank) - line.begin();
  const CommandWord& word = FindCommand(line.substr(0, wordEnd));
  // Either empty or starting with the blank that ended the word, which TextAfterOneBlank counts
  // on.
  const std::string_view rest = line.substr(wordEnd);
  ScriptCommand command;
  command.verb = word.verb;
  command.line = number;
  switch (word.arguments) {
    case Arguments::None:
      ExpectWords(word, rest, 0, "");
      break;
    case Arguments::Milliseconds:
      command.milliseconds = ParseMilliseconds(ExpectWords(word, rest, 1, "milliseconds")[0]);
      break;
    case Arguments::Point: {
      const auto words = ExpectWords(word, rest, 2, "two numbers X Y");
      command.point = POINT{ParseCoordinate(words[0]), ParseCoordinate(words[1])};
      break;
    }
    case Arguments::Child:
      ParseChild(word, rest, command);
      break;
    case Arguments::Button:
      command.button = ParseButton(ExpectWords(word, rest, 1, "a button")[0]);
      break;
    case Arguments::Key:
      ParseKey(ExpectWords(word, rest, 1, "a key name")[0], command);
      break;
    case Arguments::Text:
      command.text = ToTypedCharacters(TextAfterOneBlank(rest));
      break;
    case Arguments::File:
      if (TrimBlanks(rest).empty()) throw LineError{"'shot' needs a file name"};
      // The name is not split into words, so it may contain blanks inside; only those around it
      // are dropped.
      command.text = std::string(TrimBlanks(rest));
      break;
  }
  return command;
}

}  // namespace

EdgeResult<Script> ParseScript(std::string_view text, int firstLine) {
  Script script;
  int number = firstLine;
  // The number goes up in the loop header so that `continue` reaches it too: blank lines and
  // comments are counted, and errors match the lines of the text.
  for (std::size_t start = 0; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // After a last line without a newline this passes the end and stops the loop; a newline at the
    // very end adds no extra line.
    start = end + 1;
    // Takes off the carriage return of a CRLF ending, which would otherwise stick to the last
    // argument.
    if (line.ends_with('\r')) line.remove_suffix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    // '#' starts a comment only as the first character after any blanks; "type #1" types "#1".
    if (line.empty() || line.front() == '#') continue;
    try {
      script.commands.push_back(ParseLine(line, number));
    } catch (const LineError& error) {
      return EdgeError{"script", std::to_string(number), error.message};
    }
  }
  return script;
}

}  // namespace win16
