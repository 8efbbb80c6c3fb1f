/*
 * Feeds key events to an X server over a connection of its own, and finds out about another
 * client's keyboard grab by trying one itself. Type queues its events through Send without
 * waiting, then makes one round trip, which flushes xcb's buffer and returns after the server has
 * handled them.
 */
#include "display/fake_keyboard.h"

#include <xcb/xtest.h>

#include <cstdlib>

namespace win16 {

FakeKeyboard::FakeKeyboard(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {}

FakeKeyboard::~FakeKeyboard() {
  xcb_disconnect(connection_);
}

void FakeKeyboard::Send(std::uint8_t type, int key) {
  xcb_test_fake_input(connection_, type, static_cast<std::uint8_t>(key), XCB_CURRENT_TIME, XCB_NONE,
                      0, 0, 0);
}

bool FakeKeyboard::GrabbedByAnother() {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  xcb_grab_keyboard_reply_t* reply =
      xcb_grab_keyboard_reply(connection_,
                              xcb_grab_keyboard(connection_, 0, root, XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                              nullptr);
  // No reply at all counts as not grabbed.
  const bool another = reply != nullptr && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  if (reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    // An ungrab has no reply to wait for; left in the buffer, it would keep the keyboard grabbed
    // here.
    xcb_flush(connection_);
  }
  std::free(reply);
  return another;
}

void FakeKeyboard::Type(const std::vector<Stroke>& strokes) {
  for (const Stroke& stroke : strokes) {
    for (int held : stroke.held) Send(XCB_KEY_PRESS, held);
    Send(XCB_KEY_PRESS, stroke.key);
    Send(XCB_KEY_RELEASE, stroke.key);
    // Last pressed, first released: 24 with {50, 108} held releases 24, 108, 50.
    for (auto held = stroke.held.rbegin(); held != stroke.held.rend(); ++held) {
      Send(XCB_KEY_RELEASE, *held);
    }
  }
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace win16
