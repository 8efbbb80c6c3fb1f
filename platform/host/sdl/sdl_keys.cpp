#include "host/sdl/sdl_keys.h"

#include <array>

#include "win16/messages.h"

namespace win16 {
namespace {

struct KeyPair {
  SDL_Keycode key;
  WORD virtualKey;
};

constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;

constexpr std::array<KeyPair, 44> kKeys{{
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
}};

std::optional<WORD> RangeKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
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

std::optional<WORD> VirtualKeyFor(const SDL_Keysym& key) {
  if (std::optional<WORD> ranged = RangeKey(key.sym)) return ranged;
  for (const KeyPair& pair : kKeys) {
    if (pair.key == key.sym) return pair.virtualKey;
  }
  return LetterByPosition(key.scancode);
}

Modifiers ModifiersOf(Uint16 sdlModifiers) {
  Modifiers modifiers = 0;
  if (sdlModifiers & KMOD_SHIFT) modifiers |= kShift;
  if (sdlModifiers & KMOD_CTRL) modifiers |= kControl;
  if (sdlModifiers & KMOD_ALT) modifiers |= kAlt;
  return modifiers;
}

std::string Latin1Characters(const char* utf8) {
  std::string characters;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    char32_t code = 0;
    int continuation = 0;
    if (*p < 0x80) {
      code = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1F;
      continuation = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0F;
      continuation = 2;
    } else {
      code = *p & 0x07;
      continuation = 3;
    }
    ++p;
    for (; continuation > 0 && (*p & 0xC0) == 0x80; --continuation, ++p) {
      code = (code << 6) | (*p & 0x3F);
    }
    if (continuation == 0 && code <= 0xFF) characters += static_cast<char>(code);
  }
  return characters;
}

}  // namespace win16
