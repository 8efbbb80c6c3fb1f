/*
 * Turns key codes into the platform's key events. A press takes its symbol from the xkb state and
 * its virtual key from the symbol or the key's place, then types either a control character or the
 * text left after the compose state, reduced to Windows-1252 bytes. UseKeymap, in which the other
 * two keymap calls end, has to succeed once before a press or release gives any event.
 * UpdateModifiers sets the state that later presses are read with, and the held keys tie each
 * release to its press.
 */
#include "host/xkb_keyboard.h"

#include <cstdlib>

#include "host/key_names.h"
#include "host/windows_1252.h"
#include "host/xkb_virtual_keys.h"

namespace win16 {
namespace {

// The locale whose compose table applies, as the C library would choose it.
const char* ComposeLocale() {
  // An empty variable counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8", and no LC_CTYPE, the
  // German locale is used.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// The state keeps its own reference to the table, so the one made here is dropped at once. Null,
// when the locale has no table, makes TypedText give each key's plain text.
xkb_compose_state* NewComposeState(xkb_context* context) {
  xkb_compose_table* table =
      xkb_compose_table_new_from_locale(context, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (table == nullptr) return nullptr;
  xkb_compose_state* state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
  xkb_compose_table_unref(table);
  return state;
}

// The UTF-8 text one of the library's calls writes into a buffer; empty for none.
template <class Get>
std::string Utf8(Get get) {
  char text[64];
  const int length = get(text, sizeof text);
  // The library returns the length the whole text needs, without its terminator, so 64 or more
  // means it was cut. Such text is dropped whole, since a cut could fall inside a UTF-8 character;
  // 63 bytes still fit.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return {};
  return std::string(text, static_cast<std::size_t>(length));
}

std::string KeyUtf8(xkb_state* state, xkb_keycode_t key) {
  return Utf8(
      [&](char* text, std::size_t size) { return xkb_state_key_get_utf8(state, key, text, size); });
}

std::string ComposedUtf8(xkb_compose_state* compose) {
  return Utf8([&](char* text, std::size_t size) {
    return xkb_compose_state_get_utf8(compose, text, size);
  });
}

// Typed text holds no control characters: those come from the key (Return, Tab, Backspace,
// Escape), as the platform makes them.
std::string WithoutControls(std::string bytes) {
  std::erase_if(bytes, [](char c) {
    // Where char is signed, the bytes of a multi-byte character are negative and would pass for
    // controls; as unsigned they are all 0x80 or more and stay.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  return bytes;
}

}  // namespace

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (context_) compose_.reset(NewComposeState(context_.get()));
}

XkbKeyboard::~XkbKeyboard() = default;

// The new state is made before anything is replaced, so a failure only gives back the reference
// passed in and the old keymap, state and held keys stay in use.
bool XkbKeyboard::UseKeymap(xkb_keymap* keymap) {
  if (keymap == nullptr) return false;
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return false;
  }
  keymap_.reset(keymap);
  state_.reset(state);
  // The virtual keys noted under the old keymap are forgotten; a key still down across the change
  // gets its KeyUp from the new one.
  held_.clear();
  ResetCompose();
  return true;
}

bool XkbKeyboard::UseKeymapText(std::string_view text) {
  if (!context_) return false;
  return UseKeymap(xkb_keymap_new_from_buffer(context_.get(), text.data(), text.size(),
                                              XKB_KEYMAP_FORMAT_TEXT_V1,
                                              XKB_KEYMAP_COMPILE_NO_FLAGS));
}

bool XkbKeyboard::UseKeymapNames(const std::string& layouts, const std::string& variants,
                                 const std::string& options) {
  if (!context_) return false;
  // The structure only borrows the strings' characters, which live through the call that compiles
  // them.
  const xkb_rule_names names{.rules = nullptr,
                             .model = nullptr,
                             .layout = layouts.c_str(),
                             .variant = variants.c_str(),
                             .options = options.c_str()};
  return UseKeymap(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

void XkbKeyboard::UpdateModifiers(const XkbModifierState& state) {
  if (!state_) return;
  // The six values replace the whole state rather than add to it, so the caller passes all of them
  // each time; a field left at 0 clears that part.
  xkb_state_update_mask(state_.get(), state.depressedModifiers, state.latchedModifiers,
                        state.lockedModifiers, state.depressedLayout, state.latchedLayout,
                        state.lockedLayout);
}

std::uint32_t XkbKeyboard::ModifierMask(const char* name) const {
  if (!keymap_) return 0;
  const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_.get(), name);
  // Index 2 gives mask 4. The invalid index has to be caught first, as it is far too large to
  // shift by.
  return index == XKB_MOD_INVALID ? 0 : std::uint32_t{1} << index;
}

// Needs a state, which Press checks before calling. The library answers -1 for a name the keymap
// lacks, and that counts as not active.
bool XkbKeyboard::ModifierActive(const char* name) const {
  return xkb_state_mod_name_is_active(state_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

void XkbKeyboard::ResetCompose() {
  if (compose_) xkb_compose_state_reset(compose_.get());
}

// Tries the first-level symbol, then the key's place, then the unnamed key. Shift+1 on a US layout
// still has "1" at its first level; no symbol entry names that, so its place AE01 gives '1'.
WORD XkbKeyboard::VirtualKeyOf(xkb_keycode_t key, xkb_keysym_t symbol) const {
  // The key's first level in its layout names it, whatever the shift levels held; only the
  // keypad's keys change with Num Lock.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), key);
  const xkb_keysym_t* symbols = nullptr;
  const int count = layout == XKB_LAYOUT_INVALID
                        ? 0
                        : xkb_keymap_key_get_syms_by_level(keymap_.get(), key, layout, 0, &symbols);
  xkb_keysym_t first = count > 0 ? symbols[0] : XKB_KEY_NoSymbol;
  // On the usual keypad 7 the first level is KP_Home; with Num Lock on the symbol in force is
  // KP_7, which gives VK_NUMPAD7, and with it off VK_HOME.
  if (IsKeypadSymbol(first)) first = symbol;
  if (const std::optional<WORD> named = VirtualKeyOfSymbol(first)) return *named;
  if (const char* name = xkb_keymap_key_get_name(keymap_.get(), key)) {
    if (const std::optional<WORD> placed = VirtualKeyOfPlace(name)) return *placed;
  }
  return kUnnamedVirtualKey;
}

// Call it once per press, because feeding the symbol moves the compose sequence on. The library
// ignores modifier symbols, so a Shift between a dead key and its letter does not break the
// sequence.
std::string XkbKeyboard::TypedText(xkb_keycode_t key, xkb_keysym_t symbol) {
  if (!compose_ || xkb_compose_state_feed(compose_.get(), symbol) != XKB_COMPOSE_FEED_ACCEPTED) {
    return KeyUtf8(state_.get(), key);
  }
  switch (xkb_compose_state_get_status(compose_.get())) {
    case XKB_COMPOSE_COMPOSED: {
      // The text is read before the reset, which would clear it: a dead acute followed by e gives
      // "é" here.
      std::string composed = ComposedUtf8(compose_.get());
      ResetCompose();
      return composed;
    }
    case XKB_COMPOSE_CANCELLED:
      // A sequence that leads nowhere types nothing, its keys included.
      ResetCompose();
      return {};
    case XKB_COMPOSE_COMPOSING:
      return {};
    // The symbol belongs to no sequence, so the key types its own text.
    case XKB_COMPOSE_NOTHING:
      break;
  }
  return KeyUtf8(state_.get(), key);
}

std::vector<HostEvent> XkbKeyboard::Press(xkb_keycode_t key, WORD repeat) {
  if (!state_) return {};
  const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state_.get(), key);
  const WORD virtualKey = VirtualKeyOf(key, symbol);
  // Noted before the early returns below, so that keys which type nothing also get a matching
  // release. A repeated press just writes the entry again.
  held_[key] = virtualKey;

  Modifiers modifiers = 0;
  if (ModifierActive(XKB_MOD_NAME_SHIFT)) modifiers |= kShift;
  if (ModifierActive(XKB_MOD_NAME_CTRL)) modifiers |= kControl;
  if (ModifierActive(XKB_MOD_NAME_ALT)) modifiers |= kAlt;

  HostEvent down{.type = HostEvent::Type::KeyDown, .virtualKey = virtualKey, .repeat = repeat};
  std::vector<HostEvent> events;
  // This path and the Control one below never reach TypedText, so a compose sequence already begun
  // is neither moved on nor dropped by them.
  if (const BYTE control = ControlCharacterFor(virtualKey, modifiers); control != 0) {
    // Return, Tab, Backspace, Escape, and Control with a letter by the key, as the platform types
    // them; with Control no other key types anything.
    down.character = control;
    events.push_back(down);
    return events;
  }
  if (modifiers & kControl) {
    events.push_back(down);
    return events;
  }
  const Windows1252Text typed = Windows1252FromUtf8(WithoutControls(TypedText(key, symbol)));
  down.characterRefused = typed.refused;
  // The KeyDown carries the first byte and the loop below sends the rest: three bytes make one
  // KeyDown and two Char events. Refused text leaves a single KeyDown without a character.
  if (!typed.refused && !typed.bytes.empty()) down.character = static_cast<BYTE>(typed.bytes[0]);
  events.push_back(down);
  if (typed.refused) return events;
  for (std::size_t i = 1; i < typed.bytes.size(); ++i) {
    events.push_back(
        HostEvent{.type = HostEvent::Type::Char, .character = static_cast<BYTE>(typed.bytes[i])});
  }
  return events;
}

// A key pressed as VK_NUMPAD7 is released as that even if Num Lock went off in between. Without a
// noted press the virtual key comes from the present state.
std::vector<HostEvent> XkbKeyboard::Release(xkb_keycode_t key) {
  if (!state_) return {};
  const auto held = held_.find(key);
  const WORD virtualKey = held != held_.end()
                              ? held->second
                              : VirtualKeyOf(key, xkb_state_key_get_one_sym(state_.get(), key));
  if (held != held_.end()) held_.erase(held);
  return {HostEvent{.type = HostEvent::Type::KeyUp, .virtualKey = virtualKey}};
}

}  // namespace win16
