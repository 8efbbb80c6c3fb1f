/*
 * Counts a display's bells over an X connection of its own: the constructor selects the XKB bell
 * events, and Count adds those that have arrived to a running total, which stays 0 on a server
 * without XKB.
 */
#include "display/bell_counter.h"

// xcb's XKB header names a field `explicit`, which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace win16 {

BellCounter::BellCounter(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id);
  if (xkb == nullptr || !xkb->present) return;
  firstEvent_ = xkb->first_event;
  std::free(
      xcb_xkb_use_extension_reply(connection_, xcb_xkb_use_extension(connection_, 1, 0), nullptr));
  xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0,
                        XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr);
  // A round trip: the selection holds before the first bell the test causes.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

BellCounter::~BellCounter() {
  xcb_disconnect(connection_);
}

int BellCounter::Count() {
  // The reply comes after the events the server sent before it, so bells already rung are queued
  // when polling starts.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const auto* notify = reinterpret_cast<const xcb_xkb_bell_notify_event_t*>(event);
    // The mask drops the flag of events sent by clients. XKB events share one event code, so
    // xkbType tells the bell apart.
    if ((event->response_type & 0x7F) == firstEvent_ && notify->xkbType == XCB_XKB_BELL_NOTIFY) {
      ++count_;
    }
    std::free(event);
  }
  return count_;
}

}  // namespace win16
