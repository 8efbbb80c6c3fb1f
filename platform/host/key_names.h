// Key names as input scripts write them, and what a key press types on a US keyboard layout.
// Shared by the headless host (scripted keys and typed text) and the real-display hosts.
#pragma once

#include <optional>
#include <string_view>

#include "win16/types.h"

namespace win16 {

// The punctuation keys of a US keyboard; the platform's header leaves them unnamed.
constexpr WORD VK_OEM_SEMICOLON = 0xBA;  // ; :
constexpr WORD VK_OEM_PLUS = 0xBB;       // = +
constexpr WORD VK_OEM_COMMA = 0xBC;      // , <
constexpr WORD VK_OEM_MINUS = 0xBD;      // - _
constexpr WORD VK_OEM_PERIOD = 0xBE;     // . >
constexpr WORD VK_OEM_SLASH = 0xBF;      // / ?
constexpr WORD VK_OEM_GRAVE = 0xC0;      // ` ~
constexpr WORD VK_OEM_LBRACKET = 0xDB;   // [ {
constexpr WORD VK_OEM_BACKSLASH = 0xDC;  // \ |
constexpr WORD VK_OEM_RBRACKET = 0xDD;   // ] }
constexpr WORD VK_OEM_QUOTE = 0xDE;      // ' "

// The modifier keys held while a key goes down: a set of KeyModifier bits.
enum KeyModifier : BYTE { kShift = 1, kControl = 2, kAlt = 4 };
using Modifiers = BYTE;

// The virtual key a script's key name stands for, ignoring letter case ("F1", "return", "a").
std::optional<WORD> VirtualKeyFromName(std::string_view name);

// The script name of a virtual key; empty for a key that has none.
std::string_view KeyName(WORD virtualKey);

// The character a press of `virtualKey` types with these modifiers held, 0 for none. Control
// with a letter types the matching control character; with Alt a key types its plain
// character (for WM_SYSCHAR), and with Alt and Control nothing.
BYTE TypedCharacter(WORD virtualKey, Modifiers modifiers);

// The control character a key press types (Return, Tab, Backspace, Escape, Control with a
// letter), 0 for anything else: the real displays give printable characters by themselves.
BYTE ControlCharacterFor(WORD virtualKey, Modifiers modifiers);

// The key, and whether Shift is held, that types `character` on a US keyboard; nullopt for a
// character no key types (such as accented letters).
struct KeyStroke {
  WORD virtualKey;
  bool shift;
};
std::optional<KeyStroke> KeyStrokeFor(BYTE character);

}  // namespace win16
