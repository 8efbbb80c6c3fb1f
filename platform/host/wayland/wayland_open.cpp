// Making the Wayland host: the connection, the hold on the session with a view on every output,
// and the screen, which takes the first output's size in pixels, its look the output's scale.
#include "host/backends.h"
#include "host/wayland/wayland_host.h"

namespace win16 {
namespace {

constexpr int kBitsPerPixel = 8;

}  // namespace

EdgeResult<std::unique_ptr<Host>> MakeWaylandSaverHost(std::optional<int> scale) {
  EdgeResult<std::unique_ptr<WaylandDisplay>> display = WaylandDisplay::Open();
  if (!display) return display.error();
  EdgeResult<std::unique_ptr<WaylandViews>> views =
      WaylandViews::Open(**display, StrongestHold(**display));
  if (!views) return views.error();
  const WaylandOutput& first = *(*display)->Outputs().front();
  Surface screen(first.width, first.height, kBitsPerPixel);
  return std::unique_ptr<Host>(std::make_unique<WaylandHost>(
      std::move(*display), std::move(*views), std::move(screen), scale.value_or(first.scale)));
}

}  // namespace win16
