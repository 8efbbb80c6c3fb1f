// Making the xcb host: the connection, the views, and the screen's size from them.
#include <cstdlib>
#include <string>

#include "core/edge_error.h"
#include "host/backends.h"
#include "host/desktop_scale.h"
#include "host/x/x_host.h"

namespace win16 {
namespace {

constexpr int kBitsPerPixel = 8;
// Below this a window is a preview: the screen keeps the size of the whole display there, and
// shows as a miniature of it.
constexpr int kSmallestWholeWidth = 640;
constexpr int kSmallestWholeHeight = 480;

// The server's resource database (the root window's RESOURCE_MANAGER), empty for none.
std::string Resources(const XDisplay& display) {
  constexpr std::uint32_t kLongest = 1 << 20;  // in 32-bit units; a database is a few kilobytes
  auto reply = TakeReply(xcb_get_property_reply(
      display.connection(),
      xcb_get_property(display.connection(), 0, display.root(), XCB_ATOM_RESOURCE_MANAGER,
                       XCB_ATOM_STRING, 0, kLongest),
      nullptr));
  if (!reply || reply->format != 8) return "";
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The host with a screen of `size` shown in `views`, its keyboard the server's, its look at the
// desktop's scale.
EdgeResult<std::unique_ptr<Host>> HostOn(std::unique_ptr<XDisplay> display,
                                         std::unique_ptr<XViews> views, XArea size,
                                         std::optional<int> scale) {
  std::string error;
  XKeyboard keyboard;
  if (!keyboard.Load(*display, error)) return XHostError(error);
  Surface screen(size.width, size.height, kBitsPerPixel);
  const int lookScale =
      scale.value_or(XDesktopScale(std::getenv("GDK_SCALE"), Resources(*display)));
  return std::unique_ptr<Host>(std::make_unique<XHost>(
      std::move(display), std::move(views), std::move(screen), lookScale, std::move(keyboard)));
}

}  // namespace

EdgeResult<std::unique_ptr<Host>> MakeXSaverHost(std::optional<int> scale) {
  EdgeResult<std::unique_ptr<XDisplay>> display = XDisplay::Open();
  if (!display) return display.error();
  std::unique_ptr<XViews> views = XSaverViews::Open(**display);
  const XArea monitor = views->ScreenWindowArea();
  return HostOn(std::move(*display), std::move(views), monitor, scale);
}

EdgeResult<std::unique_ptr<Host>> MakeXHostInWindow(std::string_view window,
                                                    std::optional<int> scale) {
  EdgeResult<std::unique_ptr<XDisplay>> display = XDisplay::Open();
  if (!display) return display.error();
  EdgeResult<std::unique_ptr<XViews>> views = XForeignView::Open(**display, std::string(window));
  if (!views) return views.error();
  XArea size = (*views)->ScreenWindowArea();
  if (size.width < kSmallestWholeWidth || size.height < kSmallestWholeHeight) {
    size = RootArea(**display);
  }
  return HostOn(std::move(*display), std::move(*views), size, scale);
}

}  // namespace win16
