// One keyboard for every host that speaks XKB (X through xkbcommon-x11, Wayland through the
// compositor's keymap): key codes in, the platform's key events out. A key becomes its key
// symbol through the real state of the display (active layout, shift levels, Caps Lock, Num
// Lock), dead keys and compose sequences go through the compose table of the user's locale,
// and what a key types becomes the platform's Windows-1252 bytes. The host feeds the key
// codes and the modifier state it learns from the display; nothing here speaks X or Wayland.
#pragma once

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "host/key_names.h"

namespace win16 {

// The modifier and layout state as the display reports it (XkbStateNotify, Wayland's
// wl_keyboard.modifiers): masks of the keymap's modifiers, layout indices.
struct XkbModifierState {
  std::uint32_t depressedModifiers = 0;
  std::uint32_t latchedModifiers = 0;
  std::uint32_t lockedModifiers = 0;
  std::uint32_t depressedLayout = 0;
  std::uint32_t latchedLayout = 0;
  std::uint32_t lockedLayout = 0;
};

class XkbKeyboard {
 public:
  // A keyboard without a keymap yet; its compose table is that of the locale the environment
  // names (LC_ALL, else LC_CTYPE, else LANG, else "C"), none when the locale has none.
  XkbKeyboard();
  ~XkbKeyboard();
  XkbKeyboard(const XkbKeyboard&) = delete;
  XkbKeyboard& operator=(const XkbKeyboard&) = delete;

  // The library context, for hosts that compile keymaps themselves (xkbcommon-x11).
  xkb_context* Context() const { return context_.get(); }

  // Takes a compiled keymap (and one reference to it); the state starts with no modifier held
  // and the first layout. A null keymap leaves the keyboard as it was and returns false.
  bool UseKeymap(xkb_keymap* keymap);
  // Compiles a keymap in xkbcommon's text format (a Wayland compositor's keymap); false, with
  // the old keymap kept, when it does not compile.
  bool UseKeymapText(std::string_view text);
  // Compiles the keymap of these rules, model, layouts, variants and options (empty for the
  // library's defaults): "us,ru", "", "grp:alt_shift_toggle". False when it does not compile.
  bool UseKeymapNames(const std::string& layouts, const std::string& variants = {},
                      const std::string& options = {});
  bool HasKeymap() const { return keymap_ != nullptr; }
  xkb_keymap* Keymap() const { return keymap_.get(); }

  // The display's modifier and layout state, which applies to the keys that follow.
  void UpdateModifiers(const XkbModifierState& state);
  // The mask of a modifier of the keymap by its name (XKB_MOD_NAME_SHIFT, "Mod5"); 0 when the
  // keymap has none of that name. For hosts and tests that make their own state.
  std::uint32_t ModifierMask(const char* name) const;

  // A key went down (`key` an XKB key code: the X key code, evdev's code + 8). The events are
  // a KeyDown, with the Windows-1252 byte it typed and `characterRefused` when what it typed
  // has no byte there, then a Char for each further byte a compose sequence gave. Empty
  // without a keymap.
  std::vector<HostEvent> Press(xkb_keycode_t key, WORD repeat = 1);
  // A key went up: the KeyUp of the virtual key its press had. Empty without a keymap.
  std::vector<HostEvent> Release(xkb_keycode_t key);

  // Forgets a compose sequence begun (the focus went elsewhere).
  void ResetCompose();

 private:
  struct ContextFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
  };
  struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
  };
  struct StateFree {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
  };
  struct ComposeFree {
    void operator()(xkb_compose_state* state) const { xkb_compose_state_unref(state); }
  };

  WORD VirtualKeyOf(xkb_keycode_t key, xkb_keysym_t symbol) const;
  // What the press typed, as UTF-8, after the compose sequence took its symbol.
  std::string TypedText(xkb_keycode_t key, xkb_keysym_t symbol);
  bool ModifierActive(const char* name) const;

  std::unique_ptr<xkb_context, ContextFree> context_;
  std::unique_ptr<xkb_keymap, KeymapFree> keymap_;
  std::unique_ptr<xkb_state, StateFree> state_;
  std::unique_ptr<xkb_compose_state, ComposeFree> compose_;
  // The virtual key each held key went down with, so that its release matches its press
  // whatever the state did meanwhile.
  std::map<xkb_keycode_t, WORD> held_;
};

}  // namespace win16
