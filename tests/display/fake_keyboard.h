// Key strokes as a keyboard makes them, through the XTEST extension: key codes pressed and
// released, nothing else. xdotool's own key commands set the keyboard group back to its
// choice around each command, so a layout switched by the keys themselves (Alt+Shift) would
// not hold.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace win16 {

// One key pressed while others are held (Shift, AltGr), by X key code.
struct Stroke {
  int key;
  std::vector<int> held = {};
};

class FakeKeyboard {
 public:
  explicit FakeKeyboard(const std::string& display);
  ~FakeKeyboard();
  FakeKeyboard(const FakeKeyboard&) = delete;
  FakeKeyboard& operator=(const FakeKeyboard&) = delete;

  // Presses and releases each stroke's keys in turn; returns once the server has them all.
  void Type(const std::vector<Stroke>& strokes);
  // Whether another client holds the keyboard grabbed (a lock that has taken it), tried by a
  // grab of its own that is let go at once.
  bool GrabbedByAnother();

 private:
  void Send(std::uint8_t type, int key);

  xcb_connection_t* connection_;
};

}  // namespace win16
