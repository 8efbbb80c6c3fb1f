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

// The later platforms' codes for keys the original's header does not name.
constexpr WORD VK_CLEAR = 0x0C;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_LWIN = 0x5B;
constexpr WORD VK_RWIN = 0x5C;
constexpr WORD VK_APPS = 0x5D;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SEPARATOR = 0x6C;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;
// The right Alt key: a code apart from VK_MENU, so that AltGr (the third shift level) types
// ordinary characters, not the system characters of Alt.
constexpr WORD VK_RMENU = 0xA5;
constexpr WORD VK_OEM_102 = 0xE2;  // the key between left Shift and Z on ISO keyboards

// The virtual key of a key that the platform's key codes do not name (a key without a key
// symbol, a launcher key): the code the original platform's keyboard tables gave such keys.
constexpr WORD kUnnamedVirtualKey = 0xFF;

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
