// A small X client for the real-display tests: the windows and grabs that other programs make
// on a desktop. It says on standard output what it made, one line, and keeps it until killed.
//
//   x_test_window window WIDTH HEIGHT X Y   a plain white window; prints its id
//   x_test_window popup WIDTH HEIGHT X Y    a white override-redirect window, as notifications
//                                           and menus open above everything; prints its id
//   x_test_window dock WIDTH HEIGHT X Y     a red dock window in the "above" state, as panels
//                                           ask for; prints its id
//   x_test_window grab [keyboard|pointer]   holds the keyboard (the default) or the pointer;
//                                           prints "grabbed"
//   x_test_window held keyboard|pointer     prints "held" when another client holds it, else
//                                           "free", and ends
//   x_test_window destroy ID                destroys the window ID (another client's), prints
//                                           "destroyed" and ends
//   x_test_window reparent ID               puts the window ID inside a small window of its
//                                           own; prints "reparented"
//   x_test_window watch X Y FILE            prints "watching", then reads the root window's
//                                           pixel at (X, Y) over and over and writes each new
//                                           colour it sees to FILE (RRGGBB, one a line): a
//                                           flash of a few milliseconds shows there
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

void SetAtomProperty(xcb_connection_t* connection, xcb_window_t window, const char* property,
                     const char* value) {
  const xcb_atom_t atom = Atom(connection, value);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, property),
                      XCB_ATOM_ATOM, 32, 1, &atom);
}

xcb_window_t OpenWindow(xcb_connection_t* connection, const xcb_screen_t& screen, char** place,
                        std::uint32_t colour, bool overrideRedirect, const char* title) {
  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t values[] = {colour, overrideRedirect, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root,
                    static_cast<std::int16_t>(std::atoi(place[2])),
                    static_cast<std::int16_t>(std::atoi(place[3])),
                    static_cast<std::uint16_t>(std::atoi(place[0])),
                    static_cast<std::uint16_t>(std::atoi(place[1])), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, static_cast<std::uint32_t>(std::strlen(title)), title);
  return window;
}

// As fast as the server answers, so that no colour that shows for a millisecond is missed.
[[noreturn]] void Watch(xcb_connection_t* connection, const xcb_screen_t& screen, int x, int y,
                        const char* file) {
  std::FILE* out = std::fopen(file, "w");
  std::printf("watching\n");
  std::fflush(stdout);
  std::uint32_t last = 0xFFFFFFFF;
  for (;;) {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr);
    if (reply == nullptr) std::exit(0);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(reply), 4);
    std::free(reply);
    pixel &= 0xFFFFFF;
    if (pixel != last && out != nullptr) {
      std::fprintf(out, "%06X\n", pixel);
      std::fflush(out);
    }
    last = pixel;
  }
}

// Grabs the keyboard or the pointer; the server's answer.
std::uint8_t Grab(xcb_connection_t* connection, const xcb_screen_t& screen, bool pointer) {
  std::uint8_t status = XCB_GRAB_STATUS_NOT_VIEWABLE;
  if (pointer) {
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, screen.root, XCB_EVENT_MASK_BUTTON_PRESS,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    if (reply != nullptr) status = reply->status;
    std::free(reply);
  } else {
    xcb_grab_keyboard_reply_t* reply =
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 0, screen.root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    if (reply != nullptr) status = reply->status;
    std::free(reply);
  }
  return status;
}

int Fail(const char* message) {
  std::fprintf(stderr, "x_test_window: %s\n", message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return Fail(
        "usage: x_test_window window|popup|dock W H X Y, grab [pointer], held keyboard|pointer, "
        "destroy ID, reparent ID, or watch X Y FILE");
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return Fail("cannot open the display");
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const std::string what = argv[1];
  if (what == "watch" && argc == 5)
    Watch(connection, screen, std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  if (what == "held" && argc == 3) {
    const std::uint8_t status = Grab(connection, screen, std::string(argv[2]) == "pointer");
    std::printf(status == XCB_GRAB_STATUS_ALREADY_GRABBED ? "held\n" : "free\n");
    return 0;
  }
  if (what == "destroy" && argc == 3) {
    xcb_destroy_window(connection, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("destroyed\n");
    return 0;
  }
  if (what == "reparent" && argc == 3) {
    char* place[] = {const_cast<char*>("10"), const_cast<char*>("10"), const_cast<char*>("0"),
                     const_cast<char*>("0")};
    const xcb_window_t holder =
        OpenWindow(connection, screen, place, screen.white_pixel, true, "x-test-holder");
    xcb_map_window(connection, holder);
    xcb_reparent_window(connection, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)),
                        holder, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("reparented\n");
  } else if (what == "grab") {
    if (Grab(connection, screen, argc > 2 && std::string(argv[2]) == "pointer") !=
        XCB_GRAB_STATUS_SUCCESS) {
      return Fail("no grab");
    }
    std::printf("grabbed\n");
  } else if ((what == "window" || what == "popup" || what == "dock") && argc == 6) {
    const bool dock = what == "dock";
    const xcb_window_t window =
        OpenWindow(connection, screen, argv + 2, dock ? 0xFF0000 : screen.white_pixel,
                   what == "popup", "x-test-window");
    if (dock) {
      SetAtomProperty(connection, window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK");
      SetAtomProperty(connection, window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
    }
    xcb_map_window(connection, window);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("%u\n", window);
  } else {
    return Fail(
        "usage: x_test_window window|popup|dock W H X Y, grab [pointer], held keyboard|pointer, "
        "destroy ID, reparent ID, or watch X Y FILE");
  }
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
  return 0;
}
