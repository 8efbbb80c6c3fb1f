/*
 * Finds the rectangles of the monitors that make up the X screen, asking both RandR and Xinerama
 * and keeping the longer list. Each query gives an empty list when its extension is absent or a
 * request fails, so the root window's area can stand in as a single monitor. A separate call
 * subscribes to RandR changes, after which a caller can read the list again.
 */
#include "host/x/x_monitors.h"

#include <xcb/randr.h>
#include <xcb/xinerama.h>

#include <algorithm>

namespace win16 {
namespace {

bool HasExtension(const XDisplay& display, xcb_extension_t* extension) {
  // The data belongs to xcb's own cache and must not be freed, so it is not wrapped in TakeReply.
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(display.connection(), extension);
  return data != nullptr && data->present;
}

std::vector<XArea> RandrMonitors(const XDisplay& display) {
  std::vector<XArea> monitors;
  if (!HasExtension(display, &xcb_randr_id)) return monitors;
  xcb_connection_t* connection = display.connection();
  auto version = TakeReply(xcb_randr_query_version_reply(
      connection, xcb_randr_query_version(connection, 1, 5), nullptr));
  // The monitor request below exists only from RandR 1.5 on.
  if (!version || version->major_version < 1 ||
      (version->major_version == 1 && version->minor_version < 5)) {
    return monitors;
  }
  auto reply = TakeReply(xcb_randr_get_monitors_reply(
      connection, xcb_randr_get_monitors(connection, display.root(), 1), nullptr));
  if (!reply) return monitors;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const XArea area{it.data->x, it.data->y, it.data->width, it.data->height};
    if (area.width <= 0 || area.height <= 0) continue;
    if (it.data->primary) {
      // The primary monitor goes to the front, the others keep the server's order: A, B, C with B
      // primary becomes B, A, C.
      monitors.insert(monitors.begin(), area);
    } else {
      monitors.push_back(area);
    }
  }
  return monitors;
}

std::vector<XArea> XineramaHeads(const XDisplay& display) {
  std::vector<XArea> heads;
  if (!HasExtension(display, &xcb_xinerama_id)) return heads;
  xcb_connection_t* connection = display.connection();
  auto active = TakeReply(
      xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
  // The extension can be present while Xinerama is inactive, which counts as no heads.
  if (!active || !active->state) return heads;
  auto reply = TakeReply(xcb_xinerama_query_screens_reply(
      connection, xcb_xinerama_query_screens(connection), nullptr));
  if (!reply) return heads;
  for (auto it = xcb_xinerama_query_screens_screen_info_iterator(reply.get()); it.rem;
       xcb_xinerama_screen_info_next(&it)) {
    const XArea area{it.data->x_org, it.data->y_org, it.data->width, it.data->height};
    if (area.width > 0 && area.height > 0) heads.push_back(area);
  }
  return heads;
}

}  // namespace

// Asks the server for the root's present size, since the screen data dates from when the
// connection was made; that older size serves only if the request fails.
XArea RootArea(const XDisplay& display) {
  xcb_connection_t* connection = display.connection();
  auto geometry = TakeReply(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, display.root()), nullptr));
  if (!geometry) {
    return XArea{0, 0, display.screen().width_in_pixels, display.screen().height_in_pixels};
  }
  return XArea{0, 0, geometry->width, geometry->height};
}

std::vector<XArea> ReadMonitors(const XDisplay& display) {
  std::vector<XArea> randr = RandrMonitors(display);
  std::vector<XArea> xinerama = XineramaHeads(display);
  // A tie keeps RandR's list and with it the primary-first order: two heads against one monitor
  // picks Xinerama, two against two picks RandR.
  std::vector<XArea>& monitors = xinerama.size() > randr.size() ? xinerama : randr;
  if (monitors.empty()) monitors.push_back(RootArea(display));
  return monitors;
}

// Returns the base number that RandR's event codes are counted from, or 0 without RandR. The
// selection is only queued here and takes effect once the connection is flushed.
std::uint8_t WatchMonitorChanges(const XDisplay& display) {
  if (!HasExtension(display, &xcb_randr_id)) return 0;
  xcb_connection_t* connection = display.connection();
  xcb_randr_select_input(connection, display.root(),
                         XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                             XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
  return xcb_get_extension_data(connection, &xcb_randr_id)->first_event;
}

}  // namespace win16
