// The platform's virtual keys of XKB keys: by the key symbol for the keys that name what they
// do (Return, the arrows, Shift, the keypad, Caps Lock, the media keys) and for Latin letters,
// which follow the layout (Z and Y change places on a German keyboard), and by the key's place
// on a US keyboard for the rest (the digit row of a French keyboard, Cyrillic letters), as the
// original platform's keyboard tables gave them.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string_view>

#include "host/key_names.h"

namespace win16 {

// The virtual key a key symbol names; nullopt for a symbol that names no key of its own
// (punctuation, letters of other scripts, dead keys).
std::optional<WORD> VirtualKeyOfSymbol(xkb_keysym_t symbol);

// Whether the symbol is one of the keypad's, whose key changes with Num Lock.
bool IsKeypadSymbol(xkb_keysym_t symbol);

// The virtual key of the key at this place of the main block, by XKB's key name ("AE01",
// "AC10"), as the key there on a US keyboard; nullopt elsewhere.
std::optional<WORD> VirtualKeyOfPlace(std::string_view keyName);

}  // namespace win16
