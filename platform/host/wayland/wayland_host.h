// The Wayland display backend, for saver mode on Wayland: the screen shows in the views of
// wayland_views.h, input comes from the seat, time from the monotonic clock. The event loop
// blocks in poll() until the next event, signal or timer, and a frame goes out only when the
// screen changed and the compositor asked for one, so an idle saver uses no CPU.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>

#include "core/areas.h"
#include "core/host.h"
#include "host/wayland/wayland_display.h"
#include "host/wayland/wayland_seat.h"
#include "host/wayland/wayland_views.h"

namespace win16 {

class WaylandHost final : public Host {
 public:
  // `scale` is the first output's, where the screen shows.
  WaylandHost(std::unique_ptr<WaylandDisplay> display, std::unique_ptr<WaylandViews> views,
              Surface screen, int scale);
  ~WaylandHost() override;

  Surface& Screen() override { return screen_; }
  int Scale() const override { return scale_; }
  DWORD Ticks() override;
  std::optional<HostEvent> NextEvent(std::optional<DWORD> deadline) override;
  void Present(const RECT& changed) override;
  void MoveCursor(POINT point) override;
  void ShowPointer(bool visible) override;
  void TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) override;
  bool ShowHelp(const HelpRequest& request) override;
  // The core protocols have no bell a client can ring, and the compositors of this system
  // offer none besides: a refused character types nothing, silently.
  void Beep() override {}

 private:
  void Flush();
  void Moved(const wl_surface* surface, double x, double y);
  void Queue(HostEvent event) { pending_.push_back(event); }

  std::unique_ptr<WaylandDisplay> display_;
  std::unique_ptr<WaylandViews> views_;
  Surface screen_;
  int scale_;
  WaylandSeat seat_;
  int signals_ = -1;  // a signalfd for SIGTERM and SIGINT
  AreaSet changed_;
  std::array<RGBQUAD, 256> shownPalette_{};
  std::deque<HostEvent> pending_;
  std::optional<POINT> pointer_;
  // Whether a platform window covers the screen: only then does the screen show, so that
  // nothing of the platform's desktop reaches the display.
  bool showing_ = false;
  bool needsWholeRedraw_ = true;
};

}  // namespace win16
