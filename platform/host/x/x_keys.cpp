#include "host/x/x_keys.h"

namespace win16 {

EdgeResult<void> XKeyboard::Load(const XDisplay& display) {
  EdgeResult<std::unique_ptr<XkbX11Keyboard>> keyboard = XkbX11Keyboard::Open(display.connection());
  if (!keyboard) return keyboard.error();
  keyboard_ = std::move(*keyboard);
  return {};
}

// The server's state events come before the key events they apply to, so the state followed
// is the key's.
std::vector<HostEvent> XKeyboard::Translate(const xcb_key_press_event_t& key, bool down) {
  if (!keyboard_) return {};
  XkbKeyboard& keys = keyboard_->keys();
  return down ? keys.Press(key.detail) : keys.Release(key.detail);
}

}  // namespace win16
