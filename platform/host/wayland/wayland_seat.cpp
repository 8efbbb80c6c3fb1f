/*
 * Turns the seat's Wayland events into calls to three handlers: pointer position, mouse button and
 * key event. The display's seatChanged hook leads to FollowCapabilities, which takes or releases
 * the pointer and keyboard as the seat gains or loses them. Pointer events share the surface and
 * serial of the last enter, which motion and the cursor both need. Key events depend on the keymap
 * and modifier state that the compositor sends through the same keyboard object, all kept in
 * keys_.
 */
#include "host/wayland/wayland_seat.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <string_view>

namespace win16 {
namespace {

// The evdev codes of the mouse buttons (linux/input-event-codes.h).
constexpr std::uint32_t kLeftButton = 0x110;
constexpr std::uint32_t kRightButton = 0x111;
constexpr std::uint32_t kMiddleButton = 0x112;
// xkbcommon numbers keys as X does: the evdev code plus 8.
constexpr std::uint32_t kEvdevToXkb = 8;
constexpr int kCursorSize = 24;

// Other buttons, such as a mouse's side buttons, give nullopt, and PointerButton then drops the
// event.
std::optional<MouseButton> ButtonOf(std::uint32_t button) {
  switch (button) {
    case kLeftButton:
      return MouseButton::Left;
    case kRightButton:
      return MouseButton::Right;
    case kMiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// libwayland aborts the program when an event arrives whose listener slot is null, so each event
// without a use here still needs a function of the exact signature.
template <class... Arguments>
void Ignore(void*, Arguments...) {}

}  // namespace

WaylandSeat::WaylandSeat(WaylandDisplay& display, Handlers handlers)
    : display_(display), handlers_(std::move(handlers)) {
  // The hook captures `this`, so the object must stay at one address and the destructor must clear
  // the hook. The direct call after it picks up capabilities that were announced before this
  // object existed.
  display.seatChanged = [this] { FollowCapabilities(); };
  FollowCapabilities();
}

WaylandSeat::~WaylandSeat() {
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (pointer_ != nullptr) wl_pointer_release(pointer_);
  display_.seatChanged = nullptr;
  if (keyboard_ != nullptr) wl_keyboard_release(keyboard_);
}

// Compares what the seat offers with what is held and acts only on a difference, so repeated calls
// do no harm. When a keyboard is unplugged, for example, only the keyboard is released and the
// pointer stays as it is.
void WaylandSeat::FollowCapabilities() {
  wl_seat* seat = display_.seat;
  const std::uint32_t capabilities = display_.seatCapabilities;
  // Static because libwayland keeps the address of the listener and does not copy it. The axis
  // events are ignored, so wheel turns never reach the handlers.
  static constexpr wl_pointer_listener kPointerEvents{
      .enter = PointerEnter,
      .leave = Ignore<wl_pointer*, std::uint32_t, wl_surface*>,
      .motion = PointerMotion,
      .button = PointerButton,
      .axis = Ignore<wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t>,
      .frame = Ignore<wl_pointer*>,
      .axis_source = Ignore<wl_pointer*, std::uint32_t>,
      .axis_stop = Ignore<wl_pointer*, std::uint32_t, std::uint32_t>,
      .axis_discrete = Ignore<wl_pointer*, std::uint32_t, std::int32_t>,
      .axis_value120 = Ignore<wl_pointer*, std::uint32_t, std::int32_t>,
  };
  // Focus changes and the repeat rate are ignored: keys are reported without a surface, and a held
  // key yields no repeats from here.
  static constexpr wl_keyboard_listener kKeyboardEvents{
      .keymap = Keymap,
      .enter = Ignore<wl_keyboard*, std::uint32_t, wl_surface*, wl_array*>,
      .leave = Ignore<wl_keyboard*, std::uint32_t, wl_surface*>,
      .key = Key,
      .modifiers = Modifiers,
      .repeat_info = Ignore<wl_keyboard*, std::int32_t, std::int32_t>,
  };
  // The capabilities are a bit mask: pointer is 1 and keyboard is 2, so 3 means both and 2 means a
  // keyboard alone.
  const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (hasPointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer_, &kPointerEvents, this);
  } else if (!hasPointer && pointer_ != nullptr) {
    wl_pointer_release(pointer_);
    pointer_ = nullptr;
  }
  if (hasKeyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard_, &kKeyboardEvents, this);
  } else if (!hasKeyboard && keyboard_ != nullptr) {
    wl_keyboard_release(keyboard_);
    keyboard_ = nullptr;
  }
}

// An enter carries a position of its own and no motion need follow it, so it is reported as a move
// too. The surface and serial are stored first because ApplyCursor reads both.
void WaylandSeat::PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                               wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<WaylandSeat*>(data);
  self.enterSerial_ = serial;
  self.pointerSurface_ = surface;
  self.ApplyCursor();
  self.handlers_.moved(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void WaylandSeat::PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x,
                                wl_fixed_t y) {
  auto& self = *static_cast<WaylandSeat*>(data);
  // Motion events do not name their surface; without an earlier enter there is nothing to relate
  // the position to.
  if (self.pointerSurface_ == nullptr) return;
  // Wayland's fixed-point numbers have 8 fraction bits: a raw 2688 is 2688 / 256 = 10.5 logical
  // units.
  self.handlers_.moved(self.pointerSurface_, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void WaylandSeat::PointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t,
                                std::uint32_t button, std::uint32_t state) {
  auto& self = *static_cast<WaylandSeat*>(data);
  const std::optional<MouseButton> which = ButtonOf(button);
  if (!which) return;
  // The event has no position: the button belongs to the place last given to `moved`.
  self.handlers_.button(*which, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

// The wish is remembered even when no pointer is over a surface yet; ApplyCursor then returns
// early, and the next PointerEnter applies it.
void WaylandSeat::ShowPointer(bool visible) {
  pointerVisible_ = visible;
  ApplyCursor();
}

// Hidden, the saver's surfaces show no cursor; shown, the cursor theme's arrow.
void WaylandSeat::ApplyCursor() {
  if (pointer_ == nullptr || pointerSurface_ == nullptr) return;
  if (!pointerVisible_) {
    // A null surface hides the cursor. The compositor heeds the request only with the serial of
    // the latest enter, and it must be made anew after each enter.
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
    return;
  }
  // Loaded at the first need and then kept, so a saver that never shows the pointer loads no
  // theme. After a failed load the next call tries again.
  if (cursorTheme_ == nullptr)
    cursorTheme_ = wl_cursor_theme_load(nullptr, kCursorSize, display_.shm);
  wl_cursor* arrow =
      cursorTheme_ != nullptr ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
  // Without a usable arrow no request is sent, and the cursor stays as the compositor has it.
  if (arrow == nullptr || arrow->image_count == 0) return;
  // Only the first image is used, so an animated arrow stands still.
  wl_cursor_image* image = arrow->images[0];
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(display_.compositor);
  wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage_buffer(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                        static_cast<std::int32_t>(image->hotspot_x),
                        static_cast<std::int32_t>(image->hotspot_y));
}

void WaylandSeat::Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size) {
  auto& self = *static_cast<WaylandSeat*>(data);
  // A size of 0 must not get past this test, since `size - 1` below would wrap round. On a skipped
  // or failed mapping the earlier keymap stays, and the descriptor is closed in every case, as the
  // receiver owns it.
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    // The mapping has to be private: newer versions of wl_keyboard let the compositor refuse a
    // shared one.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      // The text ends with its terminating zero, which the keymap does not take.
      self.keys_.UseKeymapText(std::string_view(static_cast<const char*>(text), size - 1));
      munmap(text, size);
    }
  }
  ::close(fd);
}

void WaylandSeat::Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                      std::uint32_t state) {
  auto& self = *static_cast<WaylandSeat*>(data);
  // The A key, evdev code 30, becomes xkb code 38.
  const xkb_keycode_t code = key + kEvdevToXkb;
  const std::vector<HostEvent> events =
      state == WL_KEYBOARD_KEY_STATE_PRESSED ? self.keys_.Press(code) : self.keys_.Release(code);
  // One key may make several events or none; they are passed on in the order the keyboard made
  // them.
  for (const HostEvent& event : events) self.handlers_.key(event);
}

// The masks count modifiers by their index in the current keymap, so they mean something only
// together with the text that Keymap loaded.
void WaylandSeat::Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  // The compositor gives the effective layout alone: it stands as the locked one.
  static_cast<WaylandSeat*>(data)->keys_.UpdateModifiers(
      XkbModifierState{.depressedModifiers = depressed,
                       .latchedModifiers = latched,
                       .lockedModifiers = locked,
                       .lockedLayout = group});
}

}  // namespace win16
