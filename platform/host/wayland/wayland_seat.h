// The Wayland seat in the platform's terms: the pointer's motion and buttons over the saver's
// surfaces, and the keyboard's keys through xkbcommon with the compositor's keymap.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <optional>

#include "core/host.h"
#include "host/wayland/wayland_display.h"
#include "host/xkb_keyboard.h"

struct wl_cursor_theme;

namespace win16 {

class WaylandSeat {
 public:
  struct Handlers {
    // The pointer at (x, y) of `surface`, in the compositor's logical units.
    std::function<void(const wl_surface* surface, double x, double y)> moved;
    std::function<void(MouseButton button, bool down)> button;
    // A key's events, as the keyboard made them.
    std::function<void(const HostEvent& event)> key;
  };

  WaylandSeat(WaylandDisplay& display, Handlers handlers);
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  // Whether a cursor image shows over the saver's surfaces.
  void ShowPointer(bool visible);

 private:
  void FollowCapabilities();
  static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                           wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  static void PointerMotion(void* data, wl_pointer* pointer, std::uint32_t time, wl_fixed_t x,
                            wl_fixed_t y);
  static void PointerButton(void* data, wl_pointer* pointer, std::uint32_t serial,
                            std::uint32_t time, std::uint32_t button, std::uint32_t state);
  static void Keymap(void* data, wl_keyboard* keyboard, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size);
  static void Key(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t time,
                  std::uint32_t key, std::uint32_t state);
  static void Modifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial,
                        std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                        std::uint32_t group);
  void ApplyCursor();

  WaylandDisplay& display_;
  Handlers handlers_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  const wl_surface* pointerSurface_ = nullptr;
  std::uint32_t enterSerial_ = 0;
  bool pointerVisible_ = false;
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  XkbKeyboard keys_;
};

}  // namespace win16
