// The X keyboard of the xcb host: the server's keymap and state (xkb_x11_keyboard.h) on the
// host's own connection, its key events made into the platform's.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <vector>

#include "core/host.h"
#include "host/x/x_display.h"
#include "host/xkb_x11_keyboard.h"

namespace win16 {

class XKeyboard {
 public:
  // Reads the server's keyboard; an error when it cannot.
  EdgeResult<void> Load(const XDisplay& display);
  // Takes the event when it is one of the keyboard's own (its keymap or state changed).
  bool Follow(const xcb_generic_event_t& event) { return keyboard_ && keyboard_->Follow(event); }
  // What a key press or release makes.
  std::vector<HostEvent> Translate(const xcb_key_press_event_t& key, bool down);
  void Bell() {
    if (keyboard_) keyboard_->Bell();
  }

 private:
  std::unique_ptr<XkbX11Keyboard> keyboard_;
};

}  // namespace win16
