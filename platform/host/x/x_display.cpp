/*
 * Opens the connection to the X server, picks the default screen and accepts it only if its root
 * visual has the one pixel form the drawing code writes. The object owns the connection and a
 * blank cursor made on first use, and releases both when destroyed. A failure while opening comes
 * back as an error, whereas a connection that breaks later ends the program through CheckAlive.
 */
#include "host/x/x_display.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/display_lost.h"

namespace win16 {
namespace {

std::string NameOfDisplay() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr ? name : "";
}

const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == screen.root_visual) return visuals.data;
    }
  }
  return nullptr;
}

// Whether images of the root's depth take 32 bits a pixel, the only form this host writes.
bool HasPixelsOfFourBytes(const xcb_setup_t& setup, std::uint8_t depth) {
  for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem;
       xcb_format_next(&formats)) {
    // The first format listed for the depth decides; a depth without a format fails the test.
    if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32;
  }
  return false;
}

bool IsEightBitMask(std::uint32_t mask) {
  // 0x00FF0000 has 16 trailing zeros and shifts down to 0xFF. Zero is ruled out first, since its
  // count of 32 would make the shift undefined.
  return mask != 0 && (mask >> std::countr_zero(mask)) == 0xFF;
}

}  // namespace

XDisplay::XDisplay(xcb_connection_t* connection, const xcb_screen_t* screen, std::string name)
    : connection_(connection), screen_(screen), name_(std::move(name)) {}

XDisplay::~XDisplay() {
  // The cursor goes first, because the request to free it needs the open connection.
  if (blankCursor_ != XCB_NONE) xcb_free_cursor(connection_, blankCursor_);
  xcb_disconnect(connection_);
}

EdgeResult<std::unique_ptr<XDisplay>> XDisplay::Open() {
  // Used for the messages only: given a null name, xcb_connect reads DISPLAY itself.
  const std::string name = NameOfDisplay();
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns a connection object even on failure, and that object must still be
  // disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return XHostError("cannot open the X display \"" + name + "\"");
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  auto screens = xcb_setup_roots_iterator(setup);
  // The iterator steps to the default screen's number; rem reaches 0 if the server has fewer
  // screens.
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    xcb_disconnect(connection);
    return XHostError("the X display \"" + name + "\" has no screen " +
                      std::to_string(screenNumber));
  }
  // From here the display owns the connection, so the error return below closes it through the
  // destructor; the returns above had to disconnect by hand.
  std::unique_ptr<XDisplay> display(new XDisplay(connection, screens.data, name));
  const xcb_visualtype_t* visual = RootVisual(*screens.data);
  if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR ||
      !HasPixelsOfFourBytes(*setup, screens.data->root_depth) ||
      !IsEightBitMask(visual->red_mask) || !IsEightBitMask(visual->green_mask) ||
      !IsEightBitMask(visual->blue_mask)) {
    return XHostError(
        "the X display \"" + name +
        "\" does not show 24-bit colour in 32-bit pixels, the only form this program draws");
  }
  // Each shift is the position of the channel's lowest bit: masks 0xFF0000, 0xFF00 and 0xFF give
  // 16, 8 and 0.
  display->pixelPacking_ =
      PixelPacking{std::countr_zero(visual->red_mask), std::countr_zero(visual->green_mask),
                   std::countr_zero(visual->blue_mask)};
  return display;
}

xcb_cursor_t XDisplay::BlankCursor() {
  if (blankCursor_ != XCB_NONE) return blankCursor_;
  const xcb_pixmap_t empty = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, 1, empty, root(), 1, 1);
  const xcb_gcontext_t clear = xcb_generate_id(connection_);
  const std::uint32_t zero = 0;
  xcb_create_gc(connection_, clear, empty, XCB_GC_FOREGROUND, &zero);
  const xcb_rectangle_t pixel{0, 0, 1, 1};
  // A new pixmap's contents are undefined, so its single pixel is cleared. As the cursor's mask, a
  // 0 bit leaves that pixel transparent.
  xcb_poly_fill_rectangle(connection_, empty, clear, 1, &pixel);
  xcb_free_gc(connection_, clear);
  blankCursor_ = xcb_generate_id(connection_);
  xcb_create_cursor(connection_, blankCursor_, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_pixmap(connection_, empty);
  return blankCursor_;
}

void XDisplay::CheckAlive() const {
  if (xcb_connection_has_error(connection_)) Lost();
}

void XDisplay::Lost() const {
  EndForLostDisplay("X", name_);
}

}  // namespace win16
