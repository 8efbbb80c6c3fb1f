/*
 * Keeps an XkbKeyboard in step with an X server's core keyboard. Open borrows a connection and
 * Connect makes one of its own; both then run Load, which sets up the XKB extension once and reads
 * the keymap and the current state. After that the server's events keep it current through Follow,
 * which runs Load again when the keyboard or its map changes. TakeEvents drains a connection into
 * Follow, while UseEventState sets the state from the field core events carry.
 */
#include "host/xkb_x11_keyboard.h"

// xcb's XKB header names a field `explicit`, which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>

namespace win16 {
namespace {

constexpr std::uint16_t kFollowedEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                          XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr std::uint16_t kMapParts =
    XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
    XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
    XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr std::uint16_t kNewKeyboardParts =
    XCB_XKB_NKN_DETAIL_KEYCODES | XCB_XKB_NKN_DETAIL_GEOMETRY | XCB_XKB_NKN_DETAIL_DEVICE_ID;
// The three modifier and three group parts that StateOf copies; a change in one of them brings a
// state event.
constexpr std::uint16_t kStateParts =
    XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
    XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
    XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// The XKB event types share one event code; the second byte tells them apart.
struct XkbEventHead {
  std::uint8_t response_type;
  std::uint8_t xkbType;
  std::uint16_t sequence;
  xcb_timestamp_t time;
  // The fields before it take 1 + 1 + 2 + 4 bytes, which puts the device at byte 8, where the XKB
  // events have it. Follow lays this structure over the raw event, so order and widths must stay.
  std::uint8_t deviceID;
};

void SelectEvents(xcb_connection_t* connection, std::int32_t device) {
  // Each mask goes in twice, first as the bits to change and then as their new values, so every
  // part named is turned on and the others are left alone.
  const xcb_xkb_select_events_details_t details{.affectNewKeyboard = kNewKeyboardParts,
                                                .newKeyboardDetails = kNewKeyboardParts,
                                                .affectState = kStateParts,
                                                .stateDetails = kStateParts};
  xcb_xkb_select_events_aux(connection, static_cast<xcb_xkb_device_spec_t>(device), kFollowedEvents,
                            0, 0, kMapParts, kMapParts, &details);
}

// The state of the server's reply and of its state event, which name the fields alike.
template <class ServerState>
XkbModifierState StateOf(const ServerState& state) {
  // The base and latched groups are signed in the protocol, and braces refuse an implicit
  // narrowing, hence the casts.
  return XkbModifierState{
      .depressedModifiers = state.baseMods,
      .latchedModifiers = state.latchedMods,
      .lockedModifiers = state.lockedMods,
      .depressedLayout = static_cast<std::uint32_t>(state.baseGroup),
      .latchedLayout = static_cast<std::uint32_t>(state.latchedGroup),
      .lockedLayout = state.lockedGroup,
  };
}

EdgeError KeyboardError(std::string message) {
  return EdgeError{"X keyboard", "", std::move(message)};
}

}  // namespace

XkbX11Keyboard::XkbX11Keyboard(xcb_connection_t* connection, bool ownsConnection)
    : connection_(connection), ownsConnection_(ownsConnection) {}

XkbX11Keyboard::~XkbX11Keyboard() {
  // A connection given to Open stays the caller's and has to remain open as long as this object
  // uses it.
  if (ownsConnection_) xcb_disconnect(connection_);
}

EdgeResult<std::unique_ptr<XkbX11Keyboard>> XkbX11Keyboard::Open(xcb_connection_t* connection) {
  std::unique_ptr<XkbX11Keyboard> keyboard(new XkbX11Keyboard(connection, false));
  if (EdgeResult<void> loaded = keyboard->Load(); !loaded) return loaded.error();
  return keyboard;
}

EdgeResult<std::unique_ptr<XkbX11Keyboard>> XkbX11Keyboard::Connect() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    // xcb_connect returns an object even when it fails, and that too has to be released.
    xcb_disconnect(connection);
    return KeyboardError("cannot connect to the X server for its keyboard");
  }
  // The keyboard owns the connection before Load runs, so an error return closes it.
  std::unique_ptr<XkbX11Keyboard> keyboard(new XkbX11Keyboard(connection, true));
  if (EdgeResult<void> loaded = keyboard->Load(); !loaded) return loaded.error();
  return keyboard;
}

EdgeResult<void> XkbX11Keyboard::Load() {
  // A negative device means the extension is not set up yet. Reloads skip this part and only read
  // the keymap and state again.
  if (device_ < 0) {
    if (!xkb_x11_setup_xkb_extension(
            connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent_, nullptr)) {
      return KeyboardError("the X server has no XKB extension");
    }
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
    if (device_ < 0) {
      return KeyboardError("the X server names no core keyboard");
    }
    // Events are asked for before the keymap is read, so a change that comes between the two still
    // arrives as an event and leads to a reload.
    SelectEvents(connection_, device_);
  }
  xkb_context* context = keys_.Context();
  // UseKeymap returns false for a null keymap, so this one test covers both a failed read and a
  // failed state.
  if (context == nullptr || !keys_.UseKeymap(xkb_x11_keymap_new_from_device(
                                context, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS))) {
    return KeyboardError("cannot read the X server's keymap");
  }
  // The locks already on (Num Lock, a layout chosen) hold for the first keys.
  xcb_xkb_get_state_reply_t* state = xcb_xkb_get_state_reply(
      connection_, xcb_xkb_get_state(connection_, static_cast<xcb_xkb_device_spec_t>(device_)),
      nullptr);
  // UseKeymap has just made a state with no modifiers, so a reload needs this as much as the first
  // load. Without a reply the keyboard works on from that empty state until the next state event.
  if (state != nullptr) {
    keys_.UpdateModifiers(StateOf(*state));
    std::free(state);
  }
  return {};
}

// True means the event was an XKB one and needs no other handler, even when it concerned another
// device and changed nothing here.
bool XkbX11Keyboard::Follow(const xcb_generic_event_t& event) {
  // The top bit only marks an event sent by another client, so it is masked off before the
  // comparison.
  if (device_ < 0 || (event.response_type & 0x7F) != firstEvent_) return false;
  const auto& head = reinterpret_cast<const XkbEventHead&>(event);
  if (head.deviceID != device_) return true;
  switch (head.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
      // A keymap that cannot be read leaves the old one in use.
      static_cast<void>(Load());
      break;
    case XCB_XKB_STATE_NOTIFY:
      keys_.UpdateModifiers(StateOf(reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event)));
      break;
    default:
      break;
  }
  return true;
}

// Takes every waiting event off the connection and frees it, XKB or not. Where other code needs
// the connection's events, that code should read them and pass each to Follow. It does not wait
// for new ones.
void XkbX11Keyboard::TakeEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    Follow(*event);
    std::free(event);
  }
}

void XkbX11Keyboard::UseEventState(std::uint16_t state) {
  // A core event's state has the modifiers in bits 0 to 7, the pointer buttons in 8 to 12 and the
  // layout in 13 and 14: 0x2011 gives modifiers 0x11 and layout 1, the second. It does not tell
  // held from locked modifiers, so all go in as depressed, which leaves the same ones in effect.
  keys_.UpdateModifiers(
      XkbModifierState{.depressedModifiers = state & 0xFFu, .lockedLayout = (state >> 13) & 3u});
}

void XkbX11Keyboard::Bell() {
  // 0 percent is the user's base volume, not silence. The flush sends the request now instead of
  // leaving it in xcb's buffer.
  xcb_bell(connection_, 0);
  xcb_flush(connection_);
}

}  // namespace win16
