// A small Wayland client for the real-display tests on sway: what other programs bring to a
// session. It says on standard output what it made, one line, keeps it until killed, and
// prints a line for each thing it then sees.
//
//   wayland_test_client pointer   a virtual pointer (a headless compositor has no devices);
//                                 prints "pointer", then moves by each "DX DY" line it reads
//                                 and prints "moved"
//   wayland_test_client window    a white 200 x 200 window; prints "window" once it is shown,
//                                 then "key" for every key it gets
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "wayland/wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "wayland/xdg-shell-client-protocol.h"

namespace {

// Filled by Global during main's round trip. A pointer still null afterwards means the compositor
// did not announce that interface.
struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  // Set by Configure; ShowWindow dispatches events until it is true.
  bool configured = false;
};

// Standard output into a pipe is fully buffered, so without the flush the reader would wait for a
// line that stays here.
void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// Runs once for each global the compositor announces and binds those known by interface name. The
// version bound decides which events can arrive, so raising one means checking its listener for
// null handlers.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto& globals = *static_cast<Globals*>(data);
  const std::string_view named = interface;
  auto bind = [&](const wl_interface& which, std::uint32_t version) {
    return wl_registry_bind(registry, name, &which, version);
  };
  if (named == wl_compositor_interface.name) {
    globals.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (named == wl_shm_interface.name) {
    // With several seats the first one announced is kept.
    globals.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  } else if (named == wl_seat_interface.name && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
  } else if (named == xdg_wm_base_interface.name) {
    globals.wmBase = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
  } else if (named == zwlr_virtual_pointer_manager_v1_interface.name) {
    globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        bind(zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

// A compositor may treat a window whose client leaves pings unanswered as hung.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

// The acknowledgement has to come before the commit that first attaches a buffer, so it is sent
// here, before ShowWindow's loop can end.
void Configure(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Globals*>(data)->configured = true;
}

void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}

// The descriptor belongs to the receiver. Each new keyboard brings one, so they would pile up if
// left open.
void Keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
  close(fd);
}
void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
// Presses and releases both arrive here and the state is not looked at, so one stroke gives two
// lines.
void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  Say("key");
}
void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {}

// A keyboard comes and goes with the program that types (wtype): the window takes each one.
void Capabilities(void*, wl_seat* seat, std::uint32_t capabilities) {
  // repeat_info can be null because the keyboard inherits version 1 from the seat, and that event
  // exists only from version 4.
  static constexpr wl_keyboard_listener kKeyboardEvents{.keymap = Keymap,
                                                        .enter = Enter,
                                                        .leave = Leave,
                                                        .key = Key,
                                                        .modifiers = Modifiers,
                                                        .repeat_info = nullptr};
  // Kept between calls, since each event carries the seat's full set of capabilities: a repeated
  // keyboard bit must not create a second object, and a cleared bit must find the old one.
  static wl_keyboard* keyboard = nullptr;
  const bool has = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (has && keyboard == nullptr) {
    keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard, &kKeyboardEvents, nullptr);
  } else if (!has && keyboard != nullptr) {
    wl_keyboard_destroy(keyboard);
    keyboard = nullptr;
  }
}

void SeatName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSeatEvents{.capabilities = Capabilities, .name = SeatName};

// Shares the pixels with the compositor through an anonymous memory file. At 200 x 200 that is
// 160000 bytes, with 800 to a row. Returns null when the file or its mapping cannot be made.
wl_buffer* WhiteBuffer(wl_shm* shm, int width, int height) {
  const int bytes = width * height * 4;
  const int file = memfd_create("white", MFD_CLOEXEC);
  if (file < 0 || ftruncate(file, bytes) != 0) return nullptr;
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // All bytes 0xFF make each colour channel full; the format ignores the fourth byte.
  std::memset(pixels, 0xFF, bytes);
  wl_shm_pool* pool = wl_shm_create_pool(shm, file, bytes);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
  // request was made, so both can go now.
  wl_shm_pool_destroy(pool);
  close(file);
  return buffer;
}

int ShowWindow(wl_display* display, Globals& globals) {
  static constexpr xdg_wm_base_listener kBaseEvents{.ping = Ping};
  static constexpr xdg_surface_listener kSurfaceEvents{.configure = Configure};
  static constexpr xdg_toplevel_listener kToplevelEvents{.configure = ToplevelConfigure,
                                                         .close = ToplevelClose};
  if (globals.wmBase == nullptr || globals.compositor == nullptr || globals.shm == nullptr) {
    return 1;
  }
  xdg_wm_base_add_listener(globals.wmBase, &kBaseEvents, nullptr);
  wl_surface* surface = wl_compositor_create_surface(globals.compositor);
  xdg_surface* shell = xdg_wm_base_get_xdg_surface(globals.wmBase, surface);
  xdg_surface_add_listener(shell, &kSurfaceEvents, &globals);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shell);
  xdg_toplevel_add_listener(toplevel, &kToplevelEvents, nullptr);
  xdg_toplevel_set_title(toplevel, "test window");
  // This commit without a buffer asks for the first configure event. Attaching a buffer before
  // that event is acknowledged is a protocol error.
  wl_surface_commit(surface);
  while (!globals.configured) {
    if (wl_display_dispatch(display) < 0) return 1;
  }
  wl_surface_attach(surface, WhiteBuffer(globals.shm, 200, 200), 0, 0);
  wl_surface_commit(surface);
  if (globals.seat != nullptr) wl_seat_add_listener(globals.seat, &kSeatEvents, nullptr);
  // The compositor has handled the commit with the buffer before "window" is printed.
  wl_display_roundtrip(display);
  Say("window");
  // Blocks for events and runs the listeners, which answer pings and print keys, until the
  // connection fails.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}

// Each line "DX DY" on standard input moves the pointer by that much.
int MakePointer(wl_display* display, Globals& globals) {
  if (globals.pointers == nullptr) return 1;
  // The protocol takes the seat as an optional suggestion, so a null one needs no check.
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
  wl_display_roundtrip(display);
  Say("pointer");
  double dx = 0;
  double dy = 0;
  std::uint32_t time = 0;
  // End of input, or text that is not two numbers, ends the loop and with it the program.
  while (std::scanf("%lf %lf", &dx, &dy) == 2) {
    // Timestamps are in milliseconds and advance 10, 20, 30 whatever the real time. Distances
    // become 24.8 fixed point: 1.5 is sent as 384.
    zwlr_virtual_pointer_v1_motion(pointer, time += 10, wl_fixed_from_double(dx),
                                   wl_fixed_from_double(dy));
    // The frame marks the motion as complete, and the round trip after it holds back "moved" until
    // the compositor has handled both.
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    Say("moved");
  }
  return 0;
}

}  // namespace

// Exits with 2 for wrong arguments and 1 when the display or a needed global is not there.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  Globals globals;
  static constexpr wl_registry_listener kRegistryEvents{.global = Global,
                                                        .global_remove = GlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistryEvents, &globals);
  // The registry's announcements come before the answer to this round trip, so the globals are
  // bound when a mode starts.
  wl_display_roundtrip(display);
  const std::string_view mode = argv[1];
  if (mode == "pointer") return MakePointer(display, globals);
  if (mode == "window") return ShowWindow(display, globals);
  return 2;
}
