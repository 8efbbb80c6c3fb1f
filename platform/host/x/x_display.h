// The X connection of the xcb host: the display named by DISPLAY, its default screen and the
// form of its TrueColor pixels. When the server goes away the program ends at once, with one
// line and status 2: nothing may wait on a connection that is gone.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/edge_error.h"
#include "core/screen_convert.h"

namespace win16 {

// A failure of the X host below its entry: its message names the display or the window.
inline EdgeError XHostError(std::string message) {
  return EdgeError{"X host", "", std::move(message)};
}

class XDisplay {
 public:
  // Connects to DISPLAY; an error naming the display when it cannot be used.
  static EdgeResult<std::unique_ptr<XDisplay>> Open();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  const xcb_screen_t& screen() const { return *screen_; }
  xcb_window_t root() const { return screen_->root; }
  // Where the colour channels sit in a 32-bit pixel of the screen's visual.
  const PixelPacking& pixelPacking() const { return pixelPacking_; }
  const std::string& name() const { return name_; }

  // A cursor that shows nothing.
  xcb_cursor_t BlankCursor();
  // Ends the program when the connection has broken.
  void CheckAlive() const;
  // Says that the server has gone and ends the program (EndForLostDisplay).
  [[noreturn]] void Lost() const;

 private:
  XDisplay(xcb_connection_t* connection, const xcb_screen_t* screen, std::string name);

  xcb_connection_t* connection_;
  const xcb_screen_t* screen_;
  std::string name_;
  PixelPacking pixelPacking_;
  xcb_cursor_t blankCursor_ = XCB_NONE;
};

// The reply to a request, freed with it; null when the request failed.
template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XReply<Reply> TakeReply(Reply* reply) {
  return XReply<Reply>(reply, &std::free);
}

}  // namespace win16
