// The X server's keyboard for the hosts on X: the keymap of its core keyboard read through
// xkbcommon-x11 into an XkbKeyboard, read again when the server's keymap changes (setxkbmap,
// a new keyboard), and the server's modifier and group state, which the server keeps even
// under a grab (a layout switch in the lock), followed through its XKB state events.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

#include "core/edge_error.h"
#include "host/xkb_keyboard.h"

namespace win16 {

class XkbX11Keyboard {
 public:
  // The keyboard of the server at the other end of `connection`, which stays the caller's; an
  // error when the server has no XKB extension or its keymap cannot be read.
  static EdgeResult<std::unique_ptr<XkbX11Keyboard>> Open(xcb_connection_t* connection);
  // The same on a connection of its own to DISPLAY, for a host whose key events come through
  // a library's connection (SDL's).
  static EdgeResult<std::unique_ptr<XkbX11Keyboard>> Connect();
  ~XkbX11Keyboard();
  XkbX11Keyboard(const XkbX11Keyboard&) = delete;
  XkbX11Keyboard& operator=(const XkbX11Keyboard&) = delete;

  XkbKeyboard& keys() { return keys_; }

  // Takes the event when it is one of XKB's (keymap or state changed) and says whether it was.
  bool Follow(const xcb_generic_event_t& event);
  // On a connection of its own: follows the XKB events that have come, without waiting.
  void TakeEvents();
  // The state a core key event carries (its modifiers, and the group in bits 13 and 14), for
  // key events that come through another connection than this one's, whose state events
  // would not be in step with them.
  void UseEventState(std::uint16_t state);
  // Rings the keyboard's bell.
  void Bell();

 private:
  XkbX11Keyboard(xcb_connection_t* connection, bool ownsConnection);
  EdgeResult<void> Load();

  xcb_connection_t* connection_;
  bool ownsConnection_;
  std::int32_t device_ = -1;
  std::uint8_t firstEvent_ = 0;
  XkbKeyboard keys_;
};

}  // namespace win16
