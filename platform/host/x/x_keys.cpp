#include "host/x/x_keys.h"

#include <array>

#include "win16/messages.h"

namespace win16 {
namespace {

struct SymbolKey {
  xcb_keysym_t symbol;
  WORD virtualKey;
};

// The keys that type no printable character, by their X key symbols.
constexpr std::array<SymbolKey, 25> kNamedKeys{{
    {0xFF0D, VK_RETURN},  {0xFF8D, VK_RETURN},  {0xFF1B, VK_ESCAPE}, {0xFF08, VK_BACK},
    {0xFF09, VK_TAB},     {0xFE20, VK_TAB},     {0xFFE1, VK_SHIFT},  {0xFFE2, VK_SHIFT},
    {0xFFE3, VK_CONTROL}, {0xFFE4, VK_CONTROL}, {0xFFE9, VK_MENU},   {0xFFEA, VK_MENU},
    {0xFE03, VK_MENU},    {0xFF55, VK_PRIOR},   {0xFF56, VK_NEXT},   {0xFF57, VK_END},
    {0xFF50, VK_HOME},    {0xFF51, VK_LEFT},    {0xFF52, VK_UP},     {0xFF53, VK_RIGHT},
    {0xFF54, VK_DOWN},    {0xFF63, VK_INSERT},  {0xFFFF, VK_DELETE}, {0xFF9F, VK_DELETE},
    {0xFF80, VK_SPACE},
}};

constexpr xcb_keysym_t kF1 = 0xFFBE;
constexpr xcb_keysym_t kF12 = 0xFFC9;

std::optional<WORD> VirtualKeyOf(xcb_keysym_t symbol) {
  if (symbol >= kF1 && symbol <= kF12) return static_cast<WORD>(VK_F1 + (symbol - kF1));
  if (symbol >= 0x20 && symbol < 0x7F) {
    if (const std::optional<KeyStroke> stroke = KeyStrokeFor(static_cast<BYTE>(symbol))) {
      return stroke->virtualKey;
    }
  }
  for (const SymbolKey& key : kNamedKeys) {
    if (key.symbol == symbol) return key.virtualKey;
  }
  return std::nullopt;
}

bool IsLatin1Printable(xcb_keysym_t symbol) {
  return (symbol >= 0x20 && symbol < 0x7F) || (symbol >= 0xA0 && symbol <= 0xFF);
}

bool IsLowerCaseLetter(xcb_keysym_t symbol) {
  return (symbol >= 'a' && symbol <= 'z') || (symbol >= 0xE0 && symbol <= 0xFE && symbol != 0xF7);
}

Modifiers ModifiersOf(std::uint16_t state) {
  Modifiers modifiers = 0;
  if (state & XCB_MOD_MASK_SHIFT) modifiers |= kShift;
  if (state & XCB_MOD_MASK_CONTROL) modifiers |= kControl;
  if (state & XCB_MOD_MASK_1) modifiers |= kAlt;
  return modifiers;
}

}  // namespace

void XKeyboard::Load(const XDisplay& display) {
  xcb_connection_t* connection = display.connection();
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto reply = TakeReply(xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
      nullptr));
  symbols_.clear();
  if (!reply) return;
  firstKeycode_ = setup->min_keycode;
  symbolsPerKeycode_ = reply->keysyms_per_keycode;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
  symbols_.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
}

xcb_keysym_t XKeyboard::Symbol(xcb_keycode_t keycode, int column) const {
  if (keycode < firstKeycode_ || column >= symbolsPerKeycode_) return 0;
  const std::size_t at =
      static_cast<std::size_t>(keycode - firstKeycode_) * symbolsPerKeycode_ + column;
  return at < symbols_.size() ? symbols_[at] : 0;
}

std::optional<TypedKey> XKeyboard::Translate(xcb_keycode_t keycode, std::uint16_t state) const {
  const xcb_keysym_t plain = Symbol(keycode, 0);
  const std::optional<WORD> virtualKey = VirtualKeyOf(plain);
  if (!virtualKey) return std::nullopt;
  const Modifiers modifiers = ModifiersOf(state);
  xcb_keysym_t shown = plain;
  if (modifiers & kShift) {
    const xcb_keysym_t shifted = Symbol(keycode, 1);
    if (shifted != 0) shown = shifted;
  } else if ((state & XCB_MOD_MASK_LOCK) && IsLowerCaseLetter(plain)) {
    shown = plain - 0x20;
  }
  BYTE character = ControlCharacterFor(*virtualKey, modifiers);
  if (modifiers & (kControl | kAlt)) {
    character = TypedCharacter(*virtualKey, modifiers);
  } else if (IsLatin1Printable(shown)) {
    character = static_cast<BYTE>(shown);
  }
  return TypedKey{*virtualKey, character};
}

}  // namespace win16
