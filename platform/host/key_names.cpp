/*
 * Maps between key names, virtual keys and the characters of a US keyboard by searching small
 * constant tables. Script names go through VirtualKeyFromName and back through KeyName.
 * TypedCharacter picks the plain or the control mapping from the held modifiers, and
 * ControlCharacterFor filters its result, so a change to either mapping shows in both.
 * KeyStrokeFor runs the other way, from a character to a key and Shift, over the same digit and
 * punctuation tables. Nothing here keeps state, so the functions can be called in any order.
 */
#include "host/key_names.h"

#include <array>
#include <cctype>

#include "win16/messages.h"

namespace win16 {
namespace {

struct NamedKey {
  std::string_view name;
  WORD virtualKey;
};

// Names must be in upper case, since SameLetters folds only the text it is given. F2 to F11 are
// counted up from VK_F1.
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {"F1", VK_F1},         {"F2", VK_F1 + 1},       {"F3", VK_F1 + 2},   {"F4", VK_F1 + 3},
    {"F5", VK_F1 + 4},     {"F6", VK_F1 + 5},       {"F7", VK_F1 + 6},   {"F8", VK_F1 + 7},
    {"F9", VK_F1 + 8},     {"F10", VK_F1 + 9},      {"F11", VK_F1 + 10}, {"F12", VK_F12},
    {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE},   {"TAB", VK_TAB},     {"SPACE", VK_SPACE},
    {"BACK", VK_BACK},     {"DELETE", VK_DELETE},   {"LEFT", VK_LEFT},   {"RIGHT", VK_RIGHT},
    {"UP", VK_UP},         {"DOWN", VK_DOWN},       {"HOME", VK_HOME},   {"END", VK_END},
    {"SHIFT", VK_SHIFT},   {"CONTROL", VK_CONTROL}, {"MENU", VK_MENU},
}};

// Letters and digits are named by their own character, which is also their virtual key.
constexpr std::string_view kSingleCharacterNames = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

struct PunctuationKey {
  WORD virtualKey;
  char plain;
  char shifted;
};

constexpr std::array<PunctuationKey, 11> kPunctuationKeys{{
    {VK_OEM_SEMICOLON, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_SLASH, '/', '?'},
    {VK_OEM_GRAVE, '`', '~'},
    {VK_OEM_LBRACKET, '[', '{'},
    {VK_OEM_BACKSLASH, '\\', '|'},
    {VK_OEM_RBRACKET, ']', '}'},
    {VK_OEM_QUOTE, '\'', '"'},
}};

// What Shift and a digit type on a US keyboard, for 0 to 9.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

// Letter and digit virtual keys equal their ASCII codes, which the arithmetic in the functions
// below relies on.
bool IsLetterKey(WORD virtualKey) {
  return virtualKey >= 'A' && virtualKey <= 'Z';
}
bool IsDigitKey(WORD virtualKey) {
  return virtualKey >= '0' && virtualKey <= '9';
}

// Folds `a` alone to upper case, so `b` must be the table's name: "f1" matches "F1", but swapped
// arguments would not match.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// What the key types with neither Control nor Alt held.
BYTE PlainCharacter(WORD virtualKey, bool shift) {
  // Lower case lies 32 above upper case: key 'A' (65) gives 'a' (97) without Shift.
  if (IsLetterKey(virtualKey)) return static_cast<BYTE>(shift ? virtualKey : virtualKey + 32);
  if (IsDigitKey(virtualKey)) {
    // The digit is the index: '4' with Shift reads position 4, which is '$'.
    return static_cast<BYTE>(shift ? kShiftedDigits[virtualKey - '0'] : virtualKey);
  }
  for (const PunctuationKey& key : kPunctuationKeys) {
    if (key.virtualKey == virtualKey) return static_cast<BYTE>(shift ? key.shifted : key.plain);
  }
  switch (virtualKey) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_TAB:
      return '\t';
    case VK_BACK:
      return 0x08;
    case VK_ESCAPE:
      return 0x1B;
    default:
      return 0;
  }
}

// What the key types with Control held: the control characters of the ASCII table.
BYTE ControlCharacter(WORD virtualKey) {
  // Counts from 1 at 'A', so Control with C gives 3.
  if (IsLetterKey(virtualKey)) return static_cast<BYTE>(virtualKey - 'A' + 1);
  switch (virtualKey) {
    case VK_OEM_LBRACKET:
      return 0x1B;
    case VK_OEM_BACKSLASH:
      return 0x1C;
    case VK_OEM_RBRACKET:
      return 0x1D;
    case VK_ESCAPE:
      return 0x1B;
    case VK_RETURN:
      return '\n';
    case VK_BACK:
      return 0x7F;
    case VK_SPACE:
      return ' ';
    default:
      return 0;
  }
}

}  // namespace

std::optional<WORD> VirtualKeyFromName(std::string_view name) {
  if (name.size() == 1) {
    // The cast to unsigned char keeps toupper defined for bytes above 0x7F, which are negative
    // where char is signed.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (kSingleCharacterNames.find(upper) != std::string_view::npos) return upper;
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (SameLetters(name, key.name)) return key.virtualKey;
  }
  return std::nullopt;
}

std::string_view KeyName(WORD virtualKey) {
  const std::size_t single = kSingleCharacterNames.find(static_cast<char>(virtualKey));
  // The search above saw the low byte alone, so a value such as 0x141 would pass for 'A' without
  // this bound.
  if (virtualKey < 0x80 && single != std::string_view::npos) {
    return kSingleCharacterNames.substr(single, 1);
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.virtualKey == virtualKey) return key.name;
  }
  return {};
}

BYTE TypedCharacter(WORD virtualKey, Modifiers modifiers) {
  // With Alt the key types its plain character, which TranslateMessage makes a WM_SYSCHAR.
  if (modifiers & kAlt) {
    return (modifiers & kControl) ? 0 : PlainCharacter(virtualKey, (modifiers & kShift) != 0);
  }
  if (modifiers & kControl) return ControlCharacter(virtualKey);
  return PlainCharacter(virtualKey, (modifiers & kShift) != 0);
}

std::optional<KeyStroke> KeyStrokeFor(BYTE character) {
  if (character >= 'a' && character <= 'z') return KeyStroke{WORD(character - 32), false};
  if (character >= 'A' && character <= 'Z') return KeyStroke{character, true};
  if (character >= '0' && character <= '9') return KeyStroke{character, false};
  const std::size_t digit = kShiftedDigits.find(static_cast<char>(character));
  // The position found is the digit: '%' stands at 5, so it gives key '5' with Shift.
  if (character != 0 && digit != std::string_view::npos) return KeyStroke{WORD('0' + digit), true};
  for (const PunctuationKey& key : kPunctuationKeys) {
    if (key.plain == static_cast<char>(character)) return KeyStroke{key.virtualKey, false};
    if (key.shifted == static_cast<char>(character)) return KeyStroke{key.virtualKey, true};
  }
  if (character == ' ') return KeyStroke{VK_SPACE, false};
  if (character == '\t') return KeyStroke{VK_TAB, false};
  // Carriage return, backspace and escape end here too, as no table above lists them.
  return std::nullopt;
}

BYTE ControlCharacterFor(WORD virtualKey, Modifiers modifiers) {
  const BYTE typed = TypedCharacter(virtualKey, modifiers);
  // Control with Space types 0x20 and so gives 0, while Control with Backspace types 0x7F and is
  // kept.
  return typed < 0x20 || typed == 0x7F ? typed : 0;
}

}  // namespace win16
