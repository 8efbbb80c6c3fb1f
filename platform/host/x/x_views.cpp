/*
 * Covers an X display with black windows for the saver, or watches a window that another program
 * provides. XSaverViews lays one cover over the root and one window over each monitor, grabs the
 * keyboard and pointer, and then repairs that arrangement from the events passed to Follow. The
 * area recorded for each window is what the repairs compare against and restore, and two flags
 * tell which grabs are held. XForeignView checks its window once when it opens, and afterwards
 * only reports a new size or the window's end.
 */
#include "host/x/x_views.h"

#include <xcb/randr.h>

#include <charconv>
#include <iostream>
#include <optional>

#include "core/program_name.h"
#include "host/display_lost.h"

namespace win16 {
namespace {

// Farther than the saver's move threshold from the monitor's edges.
constexpr int kEdge = 8;

constexpr std::uint32_t kScreenWindowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_VISIBILITY_CHANGE;
// A monitor's view hears when anything comes to lie over it.
constexpr std::uint32_t kMonitorEvents = XCB_EVENT_MASK_VISIBILITY_CHANGE;
constexpr std::uint32_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_ENTER_WINDOW;

// X sets the top bit of the type on events that a client sent with SendEvent. Masking it off gives
// both kinds the same code: 150 and 22 are both ConfigureNotify.
std::uint8_t EventType(const xcb_generic_event_t& event) {
  return event.response_type & 0x7F;
}

// The grab's status; a failed request reads as "not viewable", which the next try mends.
template <class Reply>
std::uint8_t GrabStatus(const XReply<Reply>& reply) {
  return reply ? reply->status : std::uint8_t{XCB_GRAB_STATUS_NOT_VIEWABLE};
}

// Waits for the server's answer. Asynchronous modes keep other input flowing during the grab, and
// the 0 for owner_events has all keys reported to `window`.
std::uint8_t GrabKeyboard(xcb_connection_t* connection, xcb_window_t window) {
  return GrabStatus(
      TakeReply(xcb_grab_keyboard_reply(connection,
                                        xcb_grab_keyboard(connection, 0, window, XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                        nullptr)));
}

// The second `window` argument confines the pointer to that window for as long as the grab lasts,
// so it cannot wander onto another monitor.
std::uint8_t GrabPointer(xcb_connection_t* connection, xcb_window_t window) {
  return GrabStatus(TakeReply(xcb_grab_pointer_reply(
      connection,
      xcb_grab_pointer(connection, 0, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, window, XCB_NONE, XCB_CURRENT_TIME),
      nullptr)));
}

// Only these two statuses mean that another client is in the way. A window that is not viewable
// yet also fails the grab, but must not be reported as a rival program.
bool HeldByAnother(std::uint8_t status) {
  return status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN;
}

// The requests whose failure on one of the views means it cannot be put back.
bool PutsAViewBack(std::uint8_t majorCode) {
  return majorCode == XCB_CREATE_WINDOW || majorCode == XCB_REPARENT_WINDOW ||
         majorCode == XCB_MAP_WINDOW || majorCode == XCB_CONFIGURE_WINDOW;
}

// Accepts decimal or 0x-prefixed hex and nothing around it: "0x1a" gives 26, while "1a", "26 ",
// "0x" and "-5" give nullopt. Numbers beyond 32 bits fail in from_chars, and 0 is refused because
// it is X's "no window".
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
  // An empty variable counts as unset. One that is set but malformed yields nullopt instead of
  // falling back to the root.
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
  // On a 1920x1080 primary at (0, 0) the inner area spans x 8 to 1911 and y 8 to 1071, so a
  // pointer at (1919, 500) is moved to (960, 540). When the query fails, the pointer stays where
  // it is.
  if (pointer && !inner.Contains(pointer->root_x, pointer->root_y)) {
    xcb_warp_pointer(connection, XCB_NONE, display.root(), 0, 0, 0, 0,
                     static_cast<std::int16_t>(primary.x + primary.width / 2),
                     static_cast<std::int16_t>(primary.y + primary.height / 2));
  }
}

}  // namespace

XSaverViews::XSaverViews(XDisplay& display) : display_(display) {}

// The display is held by reference and must outlive the views. The flush is needed because xcb
// only queues the destroy requests.
XSaverViews::~XSaverViews() {
  xcb_connection_t* connection = display_.connection();
  for (const Shown& monitor : monitors_) xcb_destroy_window(connection, monitor.window);
  if (root_.window != XCB_NONE) xcb_destroy_window(connection, root_.window);
  xcb_flush(connection);
}

// Creates and maps a window that the window manager leaves alone, which is what override-redirect
// asks for. A new window lies on top of its siblings, so the order of calls sets the stacking: the
// root's cover has to be opened before the monitors' views.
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

// Events are selected before the monitors are read, so a change in between still arrives as an
// event and reaches FollowMonitors. The grabs come last because they need a mapped window, and the
// server handles the map requests first.
std::unique_ptr<XSaverViews> XSaverViews::Open(XDisplay& display) {
  std::unique_ptr<XSaverViews> views(new XSaverViews(display));
  xcb_connection_t* connection = display.connection();
  // Told when the root changes size, and when any window on it (another's or one of the
  // views) appears, goes, moves or changes size or stacking.
  const std::uint32_t rootEvents =
      XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, display.root(), XCB_CW_EVENT_MASK, &rootEvents);
  views->randrEvent_ = WatchMonitorChanges(display);
  const std::vector<XArea> monitors = ReadMonitors(display);
  // This relies on ReadMonitors naming at least one area, with the primary monitor first.
  PlacePointer(display, monitors.front());
  // The cover selects no events itself; what happens to it is reported through the root's
  // substructure events.
  views->root_ = Shown{views->OpenCover(RootArea(display), 0), RootArea(display), 0};
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    // Only the first view, on the primary monitor, asks for exposure, key and pointer events.
    const std::uint32_t events = i == 0 ? kScreenWindowEvents : kMonitorEvents;
    views->monitors_.push_back(Shown{views->OpenCover(monitors[i], events), monitors[i], events});
  }
  views->TakeInput();
  return views;
}

// Can be called repeatedly: a grab already held is skipped, and a failed one is tried again at the
// next call. The pointer is asked for only once the keyboard is held.
void XSaverViews::TakeInput() {
  xcb_connection_t* connection = display_.connection();
  if (!keyboardHeld_) {
    const std::uint8_t status = GrabKeyboard(connection, ScreenWindow());
    keyboardHeld_ = status == XCB_GRAB_STATUS_SUCCESS;
    if (HeldByAnother(status)) SayHeld("keyboard");
  }
  if (keyboardHeld_ && !pointerHeld_) {
    const std::uint8_t status = GrabPointer(connection, ScreenWindow());
    pointerHeld_ = status == XCB_GRAB_STATUS_SUCCESS;
    if (HeldByAnother(status)) SayHeld("pointer");
  }
}

void XSaverViews::SayHeld(const char* what) {
  // One message for the life of the views, whichever device is held first, so that repeated tries
  // do not fill the error output.
  if (saidHeld_) return;
  saidHeld_ = true;
  std::cerr << ProgramName() << ": another program holds the " << what << " of the X display \""
            << display_.name() << "\"; the screen stays covered and the saver takes it when it is "
            << "free\n";
}

// Returns nullptr for a window that is not one of the views. The pointer leads into monitors_, so
// it must not be kept across a call that adds or removes monitors.
XSaverViews::Shown* XSaverViews::Ours(xcb_window_t window) {
  if (window == root_.window) return &root_;
  for (Shown& monitor : monitors_) {
    if (monitor.window == window) return &monitor;
  }
  return nullptr;
}

// Sends the geometry only. The caller keeps the recorded area in step, since FollowOurs compares
// later events with it. A negative coordinate survives the unsigned cast, as the server reads it
// as signed.
void XSaverViews::Place(xcb_window_t window, const XArea& area) {
  const std::uint32_t values[] = {
      static_cast<std::uint32_t>(area.x), static_cast<std::uint32_t>(area.y),
      static_cast<std::uint32_t>(area.width), static_cast<std::uint32_t>(area.height)};
  xcb_configure_window(display_.connection(), window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
}

// The views must be the topmost windows, the cover lowest among them, the monitors' views in
// order above it; anything else is restacked. Asking the server first keeps the views' own
// restacking from starting another.
void XSaverViews::KeepOnTop() {
  xcb_connection_t* connection = display_.connection();
  auto tree = TakeReply(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, display_.root()), nullptr));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // The server lists children from bottom to top, so the views must be its last entries. With two
  // monitors and ten children, the cover belongs at index 7 and the monitors' views at 8 and 9.
  const int ours = static_cast<int>(monitors_.size()) + 1;
  bool inOrder = count >= ours && children[count - ours] == root_.window;
  for (int i = 1; inOrder && i < ours; ++i) {
    inOrder = children[count - ours + i] == monitors_[static_cast<std::size_t>(i - 1)].window;
  }
  if (!inOrder) RaiseAll();
}

// The cover first, then the monitors' views above it.
void XSaverViews::RaiseAll() {
  // Each raise puts its window above all siblings, so the last one raised ends on top and the
  // order of these calls is the final stacking.
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(display_.connection(), root_.window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  for (const Shown& monitor : monitors_) {
    xcb_configure_window(display_.connection(), monitor.window, XCB_CONFIG_WINDOW_STACK_MODE,
                         &above);
  }
}

// Matches views to monitors by position in the list, so the first window survives every change and
// keeps its role as the screen. RandR and the root's own event may both report one change; the
// second call then finds the areas equal and moves nothing.
ViewChange XSaverViews::FollowMonitors() {
  const XArea root = RootArea(display_);
  if (!(root == root_.area)) {
    Place(root_.window, root);
    root_.area = root;
  }
  const std::vector<XArea> monitors = ReadMonitors(display_);
  // A copy, because the loop below overwrites the recorded area that the size is compared with at
  // the end.
  const XArea formerScreen = monitors_.front().area;
  // The entry is dropped at once, so the DestroyNotify that follows no longer matches a view and
  // FollowOurs does not open the window again.
  while (monitors_.size() > monitors.size()) {
    xcb_destroy_window(display_.connection(), monitors_.back().window);
    monitors_.pop_back();
  }
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    // The list grows by one with each window opened, so the index meets its size again on the next
    // round. Going from one monitor to three opens views at 1 and 2.
    if (i == monitors_.size()) {
      monitors_.push_back(
          Shown{OpenCover(monitors[i], kMonitorEvents), monitors[i], kMonitorEvents});
    } else if (!(monitors_[i].area == monitors[i])) {
      Place(monitors_[i].window, monitors[i]);
      monitors_[i].area = monitors[i];
    }
  }
  const XArea& screen = monitors_.front().area;
  // A primary monitor that only moved needs no new screen size, so just its window is placed anew.
  const bool resized = screen.width != formerScreen.width || screen.height != formerScreen.height;
  return resized ? ViewChange::Resized : ViewChange::None;
}

ViewChange XSaverViews::Follow(const xcb_generic_event_t& event) {
  const std::uint8_t type = EventType(event);
  // RandR's codes count from a base the server assigns. Without the test for 0, an absent RandR
  // would make 0 + 0 match, and errors, which have type 0, would be taken for screen changes.
  if (randrEvent_ != 0 && (type == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                           type == randrEvent_ + XCB_RANDR_NOTIFY)) {
    return FollowMonitors();
  }
  xcb_window_t window = XCB_NONE;
  switch (type) {
    // Errors of unchecked requests arrive among the events. One that names a window already
    // replaced or dropped finds no view in Ours and is ignored, as are failures of other kinds of
    // request.
    case 0: {
      const auto& failed = reinterpret_cast<const xcb_generic_error_t&>(event);
      if (PutsAViewBack(failed.major_code) && Ours(failed.resource_id) != nullptr) {
        EndWithDisplayLine("the saver's window on the X display \"" + display_.name() +
                           "\" cannot be put back (X error " + std::to_string(failed.error_code) +
                           ")");
      }
      return ViewChange::None;
    }
    case XCB_CONFIGURE_NOTIFY:
      // These events come through the root's selection, so the window concerned is in `window`;
      // the `event` field would name the root.
      window = reinterpret_cast<const xcb_configure_notify_event_t&>(event).window;
      if (window == display_.root()) return FollowMonitors();
      break;
    case XCB_MAP_NOTIFY:
      window = reinterpret_cast<const xcb_map_notify_event_t&>(event).window;
      break;
    case XCB_UNMAP_NOTIFY:
      window = reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
      break;
    case XCB_REPARENT_NOTIFY:
      window = reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window;
      break;
    case XCB_DESTROY_NOTIFY:
      window = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
      break;
    case XCB_VISIBILITY_NOTIFY:
      window = reinterpret_cast<const xcb_visibility_notify_event_t&>(event).window;
      break;
    default:
      return ViewChange::None;
  }
  Shown* view = Ours(window);
  const ViewChange change = view != nullptr ? FollowOurs(event, *view) : ViewChange::None;
  // Runs for other programs' windows too, since any of them may have come to lie above the views.
  // It follows the repair because a window just reopened or reparented lands on top: a new root
  // cover would otherwise hide the monitors' views.
  KeepOnTop();
  return change;
}

// Another client unmapped, moved, resized, reparented or destroyed one of the views: it is put
// back as it was. The grabs go with the screen window's being shown, so they are taken anew.
ViewChange XSaverViews::FollowOurs(const xcb_generic_event_t& event, Shown& view) {
  xcb_connection_t* connection = display_.connection();
  switch (EventType(event)) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      const XArea now{configured.x, configured.y, configured.width, configured.height};
      // Restacking also sends this event with the geometry unchanged, as does the echo of a
      // finished Place. Comparing first keeps those from causing another request.
      if (!(now == view.area)) Place(view.window, view.area);
      return ViewChange::None;
    }
    case XCB_UNMAP_NOTIFY:
      xcb_map_window(connection, view.window);
      break;
    case XCB_REPARENT_NOTIFY: {
      const auto& moved = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      // This is the echo of the view's own return to the root. Acting on it would reparent again
      // and drop the grab flags for nothing.
      if (moved.parent == display_.root()) return ViewChange::None;
      xcb_reparent_window(connection, view.window, display_.root(),
                          static_cast<std::int16_t>(view.area.x),
                          static_cast<std::int16_t>(view.area.y));
      // The view may have been left unmapped on its way; mapping a window that is already mapped
      // has no effect.
      xcb_map_window(connection, view.window);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const bool screen = IsScreenWindow(view.window);
      // The window is gone for good, so a new one with the same area and events takes its place in
      // the entry.
      view.window = OpenCover(view.area, view.events);
      if (screen) {
        keyboardHeld_ = pointerHeld_ = false;
        // The size is the same, but the new window holds nothing except its black background, so
        // the caller is told as for a resize.
        return ViewChange::Resized;
      }
      return ViewChange::None;
    }
    default:
      return ViewChange::None;
  }
  // The server ends a grab when its window stops being viewable. Clearing the flags lets the next
  // TakeInput ask for both again.
  if (IsScreenWindow(view.window)) keyboardHeld_ = pointerHeld_ = false;
  return ViewChange::None;
}

// Checks the name, the window's existence and its depth before selecting events, and each failure
// returns its own error without changing the window.
EdgeResult<std::unique_ptr<XViews>> XForeignView::Open(XDisplay& display, const std::string& id) {
  const std::optional<xcb_window_t> window = NamedWindow(display, id);
  if (!window) {
    return XHostError("\"" + id + "\" is not an X window id (decimal or 0x hex)");
  }
  xcb_connection_t* connection = display.connection();
  auto geometry =
      TakeReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *window), nullptr));
  if (!geometry) {
    return XHostError("there is no X window " + id + " on the display \"" + display.name() + "\"");
  }
  // X refuses an image whose depth differs from the window's, and the presenter sends its images
  // at the root's depth.
  if (geometry->depth != display.screen().root_depth) {
    return XHostError("the X window " + id + " has " + std::to_string(geometry->depth) +
                      "-bit colour; this program draws only in windows of the screen's depth");
  }
  // Told of its new size and of its end; its input stays with the program that gave it.
  const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // A checked request, because the window can vanish after its geometry was read; the error then
  // comes back here instead of among the later events.
  xcb_generic_error_t* failure = xcb_request_check(
      connection,
      xcb_change_window_attributes_checked(connection, *window, XCB_CW_EVENT_MASK, &events));
  if (failure != nullptr) {
    std::free(failure);
    return XHostError("there is no X window " + id + " on the display \"" + display.name() + "\"");
  }
  return std::unique_ptr<XViews>(
      new XForeignView(*window, XArea{0, 0, geometry->width, geometry->height}));
}

ViewChange XForeignView::Follow(const xcb_generic_event_t& event) {
  switch (EventType(event)) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (configured.window != window_) return ViewChange::None;
      // A move sends this event as well. The area always starts at (0, 0), so only a change of
      // width or height matters.
      if (configured.width == area_.width && configured.height == area_.height) {
        return ViewChange::None;
      }
      area_ = XArea{0, 0, configured.width, configured.height};
      return ViewChange::Resized;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      // The window belongs to another program, so it is not opened again as the saver's own views
      // are; the caller learns of its end.
      return destroyed.window == window_ ? ViewChange::Destroyed : ViewChange::None;
    }
    default:
      return ViewChange::None;
  }
}

}  // namespace win16
