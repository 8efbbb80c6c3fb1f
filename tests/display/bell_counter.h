// The X server's bell as a test hears it: the XKB bell events of a display, counted.
#pragma once

#include <xcb/xcb.h>

#include <string>

namespace win16 {

class BellCounter {
 public:
  // Listens on `display` from now on.
  explicit BellCounter(const std::string& display);
  ~BellCounter();
  BellCounter(const BellCounter&) = delete;
  BellCounter& operator=(const BellCounter&) = delete;

  // The bells rung since the counter started, as far as their events have come.
  int Count();

 private:
  xcb_connection_t* connection_;
  std::uint8_t firstEvent_ = 0;
  int count_ = 0;
};

}  // namespace win16
