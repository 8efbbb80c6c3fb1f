// The platform's virtual keys of XKB keys: by the key symbol for the keys that name what they
// do (Return, the arrows, Shift, the keypad, Caps Lock, the media keys) and for Latin letters,
// which follow the layout (Z and Y change places on a German keyboard), and by the key's place
// on a US keyboard for the rest (the digit row of a French keyboard, Cyrillic letters), as the
// original platform's keyboard tables gave them.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string_view>

#include "win16/types.h"

namespace win16 {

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

// The virtual key a key symbol names; nullopt for a symbol that names no key of its own
// (punctuation, letters of other scripts, dead keys).
std::optional<WORD> VirtualKeyOfSymbol(xkb_keysym_t symbol);

// Whether the symbol is one of the keypad's, whose key changes with Num Lock.
bool IsKeypadSymbol(xkb_keysym_t symbol);

// The virtual key of the key at this place of the main block, by XKB's key name ("AE01",
// "AC10"), as the key there on a US keyboard; nullopt elsewhere.
std::optional<WORD> VirtualKeyOfPlace(std::string_view keyName);

}  // namespace win16
