#include "host/x/x_views.h"

#include <xcb/randr.h>

#include <charconv>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace win16 {
namespace {

// Another program's grab (a menu held open, another locker starting) may end in a moment.
constexpr auto kGrabPatience = std::chrono::seconds(1);
constexpr auto kGrabRetryEvery = std::chrono::milliseconds(20);
// Farther than the saver's move threshold from the monitor's edges.
constexpr int kEdge = 8;

constexpr std::uint32_t kScreenWindowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_ENTER_WINDOW;
constexpr std::uint32_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_ENTER_WINDOW;

std::uint8_t EventType(const xcb_generic_event_t& event) {
  return event.response_type & 0x7F;
}

bool TryGrabKeyboard(xcb_connection_t* connection, xcb_window_t window) {
  auto reply =
      TakeReply(xcb_grab_keyboard_reply(connection,
                                        xcb_grab_keyboard(connection, 0, window, XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                        nullptr));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

bool TryGrabPointer(xcb_connection_t* connection, xcb_window_t window) {
  auto reply = TakeReply(xcb_grab_pointer_reply(
      connection,
      xcb_grab_pointer(connection, 0, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, window, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

bool KeepTrying(const std::function<bool()>& attempt) {
  const auto deadline = std::chrono::steady_clock::now() + kGrabPatience;
  while (!attempt()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kGrabRetryEvery);
  }
  return true;
}

std::optional<xcb_window_t> ParseWindowId(const std::string& text) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::string_view digits = std::string_view(text).substr(hex ? 2 : 0);
  std::uint32_t id = 0;
  const auto [end, failure] =
      std::from_chars(digits.data(), digits.data() + digits.size(), id, hex ? 16 : 10);
  if (failure != std::errc() || end != digits.data() + digits.size() || id == 0) {
    return std::nullopt;
  }
  return id;
}

// "root" is the window xscreensaver names in XSCREENSAVER_WINDOW, or else the screen's root.
std::optional<xcb_window_t> NamedWindow(const XDisplay& display, const std::string& text) {
  if (text != "root") return ParseWindowId(text);
  if (const char* named = std::getenv("XSCREENSAVER_WINDOW"); named != nullptr && *named != '\0') {
    return ParseWindowId(named);
  }
  return display.root();
}

// A pointer elsewhere, or at the primary monitor's edge (where a server that keeps the pointer
// on its outputs holds a pointer pushed towards a monitor without one), starts in the middle of
// the primary monitor, so that a move in any direction is one the saver sees. It moves before
// the views open, so that its first place in them is where it stays.
void PlacePointer(const XDisplay& display, const XArea& primary) {
  xcb_connection_t* connection = display.connection();
  const XArea inner{primary.x + kEdge, primary.y + kEdge, primary.width - 2 * kEdge,
                    primary.height - 2 * kEdge};
  auto pointer = TakeReply(
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, display.root()), nullptr));
  if (pointer && !inner.Contains(pointer->root_x, pointer->root_y)) {
    xcb_warp_pointer(connection, XCB_NONE, display.root(), 0, 0, 0, 0,
                     static_cast<std::int16_t>(primary.x + primary.width / 2),
                     static_cast<std::int16_t>(primary.y + primary.height / 2));
  }
}

}  // namespace

XSaverViews::XSaverViews(XDisplay& display) : display_(display) {}

XSaverViews::~XSaverViews() {
  xcb_connection_t* connection = display_.connection();
  for (const Shown& monitor : monitors_) xcb_destroy_window(connection, monitor.window);
  if (root_.window != XCB_NONE) xcb_destroy_window(connection, root_.window);
  xcb_flush(connection);
}

xcb_window_t XSaverViews::OpenCover(const XArea& area, std::uint32_t events) {
  xcb_connection_t* connection = display_.connection();
  const xcb_window_t window = xcb_generate_id(connection);
  // Black from the moment it maps: the server fills it, before and whatever this program draws.
  const std::uint32_t values[] = {display_.screen().black_pixel, 1, events, display_.BlankCursor()};
  xcb_create_window(
      connection, XCB_COPY_FROM_PARENT, window, display_.root(), static_cast<std::int16_t>(area.x),
      static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
      static_cast<std::uint16_t>(area.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
      XCB_COPY_FROM_PARENT,
      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
  xcb_map_window(connection, window);
  return window;
}

std::unique_ptr<XSaverViews> XSaverViews::Open(XDisplay& display, std::string& error) {
  std::unique_ptr<XSaverViews> views(new XSaverViews(display));
  xcb_connection_t* connection = display.connection();
  // Told when the root changes size and when another window appears or moves above the views.
  const std::uint32_t rootEvents =
      XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, display.root(), XCB_CW_EVENT_MASK, &rootEvents);
  views->randrEvent_ = WatchMonitorChanges(display);
  const std::vector<XArea> monitors = ReadMonitors(display);
  PlacePointer(display, monitors.front());
  views->root_ = Shown{views->OpenCover(RootArea(display), 0), RootArea(display)};
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::uint32_t events = i == 0 ? kScreenWindowEvents : 0;
    views->monitors_.push_back(Shown{views->OpenCover(monitors[i], events), monitors[i]});
  }
  if (!views->Grab(error)) return nullptr;
  return views;
}

bool XSaverViews::Grab(std::string& error) {
  xcb_connection_t* connection = display_.connection();
  const Shown& primary = monitors_.front();
  if (!KeepTrying([&] { return TryGrabKeyboard(connection, primary.window); })) {
    error = "cannot take the keyboard of the X display \"" + display_.name() +
            "\": another program holds it";
    return false;
  }
  if (!KeepTrying([&] { return TryGrabPointer(connection, primary.window); })) {
    error = "cannot take the pointer of the X display \"" + display_.name() +
            "\": another program holds it";
    return false;
  }
  return true;
}

bool XSaverViews::Ours(xcb_window_t window) const {
  if (window == root_.window) return true;
  for (const Shown& monitor : monitors_) {
    if (monitor.window == window) return true;
  }
  return false;
}

void XSaverViews::Place(xcb_window_t window, const XArea& area) {
  const std::uint32_t values[] = {
      static_cast<std::uint32_t>(area.x), static_cast<std::uint32_t>(area.y),
      static_cast<std::uint32_t>(area.width), static_cast<std::uint32_t>(area.height)};
  xcb_configure_window(display_.connection(), window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
}

// The cover first, then the monitors' views above it.
void XSaverViews::RaiseAll() {
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(display_.connection(), root_.window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  for (const Shown& monitor : monitors_) {
    xcb_configure_window(display_.connection(), monitor.window, XCB_CONFIG_WINDOW_STACK_MODE,
                         &above);
  }
}

ViewChange XSaverViews::FollowMonitors() {
  const XArea root = RootArea(display_);
  if (!(root == root_.area)) {
    Place(root_.window, root);
    root_.area = root;
  }
  const std::vector<XArea> monitors = ReadMonitors(display_);
  const XArea formerScreen = monitors_.front().area;
  while (monitors_.size() > monitors.size()) {
    xcb_destroy_window(display_.connection(), monitors_.back().window);
    monitors_.pop_back();
  }
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (i == monitors_.size()) {
      monitors_.push_back(Shown{OpenCover(monitors[i], 0), monitors[i]});
    } else if (!(monitors_[i].area == monitors[i])) {
      Place(monitors_[i].window, monitors[i]);
      monitors_[i].area = monitors[i];
    }
  }
  const XArea& screen = monitors_.front().area;
  const bool resized = screen.width != formerScreen.width || screen.height != formerScreen.height;
  return resized ? ViewChange::Resized : ViewChange::None;
}

ViewChange XSaverViews::Follow(const xcb_generic_event_t& event) {
  const std::uint8_t type = EventType(event);
  if (randrEvent_ != 0 && (type == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                           type == randrEvent_ + XCB_RANDR_NOTIFY)) {
    return FollowMonitors();
  }
  switch (type) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configured.window == display_.root()) return FollowMonitors();
      if (!Ours(configured.window)) RaiseAll();
      return ViewChange::None;
    }
    case XCB_MAP_NOTIFY: {
      const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      if (!Ours(mapped.window)) RaiseAll();
      return ViewChange::None;
    }
    default:
      return ViewChange::None;
  }
}

std::unique_ptr<XForeignView> XForeignView::Open(XDisplay& display, const std::string& id,
                                                 std::string& error) {
  const std::optional<xcb_window_t> window = NamedWindow(display, id);
  if (!window) {
    error = "\"" + id + "\" is not an X window id (decimal or 0x hex)";
    return nullptr;
  }
  xcb_connection_t* connection = display.connection();
  auto geometry =
      TakeReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *window), nullptr));
  if (!geometry) {
    error = "there is no X window " + id + " on the display \"" + display.name() + "\"";
    return nullptr;
  }
  if (geometry->depth != display.screen().root_depth) {
    error = "the X window " + id + " has " + std::to_string(geometry->depth) +
            "-bit colour; this program draws only in windows of the screen's depth";
    return nullptr;
  }
  // Told of its new size and of its end; its input stays with the program that gave it.
  const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_generic_error_t* failure = xcb_request_check(
      connection,
      xcb_change_window_attributes_checked(connection, *window, XCB_CW_EVENT_MASK, &events));
  if (failure != nullptr) {
    std::free(failure);
    error = "there is no X window " + id + " on the display \"" + display.name() + "\"";
    return nullptr;
  }
  return std::unique_ptr<XForeignView>(
      new XForeignView(*window, XArea{0, 0, geometry->width, geometry->height}));
}

ViewChange XForeignView::Follow(const xcb_generic_event_t& event) {
  switch (EventType(event)) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configured.window != window_) return ViewChange::None;
      if (configured.width == area_.width && configured.height == area_.height) {
        return ViewChange::None;
      }
      area_ = XArea{0, 0, configured.width, configured.height};
      return ViewChange::Resized;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      return destroyed.window == window_ ? ViewChange::Destroyed : ViewChange::None;
    }
    default:
      return ViewChange::None;
  }
}

}  // namespace win16
