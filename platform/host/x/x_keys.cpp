#include "host/x/x_keys.h"

namespace win16 {

bool XKeyboard::Load(const XDisplay& display, std::string& error) {
  keyboard_ = XkbX11Keyboard::Open(display.connection(), error);
  return keyboard_ != nullptr;
}

// The server's state events come before the key events they apply to, so the state followed
// is the key's.
std::vector<HostEvent> XKeyboard::Translate(const xcb_key_press_event_t& key, bool down) {
  if (!keyboard_) return {};
  XkbKeyboard& keys = keyboard_->keys();
  return down ? keys.Press(key.detail) : keys.Release(key.detail);
}

}  // namespace win16
