/*
 * Turns an SDL key into a virtual-key code, and SDL's modifier bits into the platform's flags. A
 * key goes through three lookups and the first that knows it wins: runs of consecutive keycodes, a
 * table of single keys, then the key's physical position. A key unknown to all three still gets a
 * code, so a result always comes back. No state is kept between calls.
 */
#include "host/sdl/sdl_keys.h"

#include <array>

#include "win16/messages.h"

namespace win16 {
namespace {

struct KeyPair {
  SDL_Keycode key;
  WORD virtualKey;
};

// The length must equal the number of rows: a spare element would be zeroed, match a key whose sym
// is SDLK_UNKNOWN (0) and give it virtual key 0 before its position is tried.
constexpr std::array<KeyPair, 47> kKeys{{
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_SEMICOLON},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_SLASH},
    {SDLK_BACKQUOTE, VK_OEM_GRAVE},
    {SDLK_LEFTBRACKET, VK_OEM_LBRACKET},
    {SDLK_BACKSLASH, VK_OEM_BACKSLASH},
    {SDLK_RIGHTBRACKET, VK_OEM_RBRACKET},
    {SDLK_QUOTE, VK_OEM_QUOTE},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
}};

std::optional<WORD> RangeKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
  // SDL numbers keypad 0 after keypad 9, so it falls outside this run and has a row in kKeys
  // instead. Keypad 3 gives VK_NUMPAD0 + 1 + 2.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<WORD>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
  return std::nullopt;
}

// On a layout whose letter keys type other scripts, a letter key keeps the virtual key of the
// Latin letter in its place, as the platform's keyboard drivers did.
std::optional<WORD> LetterByPosition(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<WORD>('A' + (scancode - SDL_SCANCODE_A));
  }
  return std::nullopt;
}

}  // namespace

WORD VirtualKeyFor(const SDL_Keysym& key) {
  if (std::optional<WORD> ranged = RangeKey(key.sym)) return *ranged;
  for (const KeyPair& pair : kKeys) {
    if (pair.key == key.sym) return pair.virtualKey;
  }
  // Position comes last so that Latin layouts keep their own letters: on AZERTY the key at
  // SDL_SCANCODE_Q types an a and has already become 'A' above.
  if (std::optional<WORD> letter = LetterByPosition(key.scancode)) return *letter;
  // Every key makes its key messages, so that any key wakes the saver.
  return kUnnamedVirtualKey;
}

// Each KMOD mask covers the left and the right key, so either one sets the flag; lock keys are
// dropped.
Modifiers ModifiersOf(Uint16 sdlModifiers) {
  Modifiers modifiers = 0;
  if (sdlModifiers & KMOD_SHIFT) modifiers |= kShift;
  if (sdlModifiers & KMOD_CTRL) modifiers |= kControl;
  if (sdlModifiers & KMOD_ALT) modifiers |= kAlt;
  return modifiers;
}

}  // namespace win16
