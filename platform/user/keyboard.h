// Keys: the key state as the program sees it, and key input made into messages.
#pragma once

#include "user/user_state.h"

namespace win16 {

// A key message's long parameter: bit 29 says Alt was held.
constexpr LPARAM kKeyContextAlt = 1 << 29;

// Updates the key state and makes the message of a key or character event; false when no
// window takes keyboard input.
bool MakeKeyMessage(const PendingInput& input, InputMessage* made);
// Whether a key is held down now, in the state the program has seen.
bool KeyHeld(WORD virtualKey);
void SetKeyHeld(WORD virtualKey, bool held);
// Whether the key-down message `window` got (its virtual key and long parameter) is the last
// one taken from the queue and typed a character the platform's character set has no byte for.
bool KeyDownRefusedCharacter(HWND window, WPARAM virtualKey, LPARAM lParam);

}  // namespace win16
