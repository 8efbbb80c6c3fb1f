// Making the xcb host: the connection, the views, and the screen's size from them.
#include "core/edge_error.h"
#include "host/backends.h"
#include "host/x/x_host.h"

namespace win16 {
namespace {

constexpr int kBitsPerPixel = 8;
// Below this a window is a preview: the screen keeps the size of the whole display there, and
// shows as a miniature of it.
constexpr int kSmallestWholeWidth = 640;
constexpr int kSmallestWholeHeight = 480;

// The host with a screen of `size` shown in `views`, its keyboard the server's.
EdgeResult<std::unique_ptr<Host>> HostOn(std::unique_ptr<XDisplay> display,
                                         std::unique_ptr<XViews> views, XArea size) {
  std::string error;
  XKeyboard keyboard;
  if (!keyboard.Load(*display, error)) return XHostError(error);
  Surface screen(size.width, size.height, kBitsPerPixel, SurfaceContents::Black,
                 SurfaceLayout::ColumnBands);
  return std::unique_ptr<Host>(std::make_unique<XHost>(std::move(display), std::move(views),
                                                       std::move(screen), std::move(keyboard)));
}

}  // namespace

EdgeResult<std::unique_ptr<Host>> MakeXSaverHost() {
  EdgeResult<std::unique_ptr<XDisplay>> display = XDisplay::Open();
  if (!display) return display.error();
  std::unique_ptr<XViews> views = XSaverViews::Open(**display);
  const XArea monitor = views->ScreenWindowArea();
  return HostOn(std::move(*display), std::move(views), monitor);
}

EdgeResult<std::unique_ptr<Host>> MakeXHostInWindow(std::string_view window) {
  EdgeResult<std::unique_ptr<XDisplay>> display = XDisplay::Open();
  if (!display) return display.error();
  EdgeResult<std::unique_ptr<XViews>> views = XForeignView::Open(**display, std::string(window));
  if (!views) return views.error();
  XArea size = (*views)->ScreenWindowArea();
  if (size.width < kSmallestWholeWidth || size.height < kSmallestWholeHeight) {
    size = RootArea(**display);
  }
  return HostOn(std::move(*display), std::move(*views), size);
}

}  // namespace win16
