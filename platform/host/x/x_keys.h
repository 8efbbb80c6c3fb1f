// The X keyboard in the platform's terms: which virtual key a key code is, and what a press
// types, from the server's keyboard mapping.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "host/key_names.h"
#include "host/x/x_display.h"

namespace win16 {

struct TypedKey {
  WORD virtualKey;
  BYTE character;  // what the press types, 0 for nothing
};

class XKeyboard {
 public:
  // Reads the server's keyboard mapping; again after it changes.
  void Load(const XDisplay& display);
  // The key `keycode` with the modifier state `state` (shift, lock, control, mod1 bits);
  // nullopt for a key the platform has no code for.
  std::optional<TypedKey> Translate(xcb_keycode_t keycode, std::uint16_t state) const;

 private:
  xcb_keysym_t Symbol(xcb_keycode_t keycode, int column) const;

  xcb_keycode_t firstKeycode_ = 0;
  int symbolsPerKeycode_ = 0;
  std::vector<xcb_keysym_t> symbols_;
};

}  // namespace win16
