#include "host/wayland/wayland_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "host/backends.h"
#include "host/desktop_viewer.h"
#include "host/display_lost.h"
#include "host/monotonic_clock.h"
#include "host/pending_events.h"
#include "host/termination_signals.h"
#include "host/wayland/wayland_present.h"

namespace win16 {
namespace {

// Where no protocol holds the session, a window over the show (the password dialog) would ask
// for a password that protects nothing: the saver ends instead, at once, with one line.
[[noreturn]] void RefuseUnheldPassword(const WaylandDisplay& display) {
  EndWithDisplayLine("the Wayland display \"" + display.name() +
                     "\" offers neither ext-session-lock-v1 nor wlr-input-inhibitor: a "
                     "password-protected saver cannot hold the screen there");
}

}  // namespace

WaylandHost::WaylandHost(std::unique_ptr<WaylandDisplay> display,
                         std::unique_ptr<WaylandViews> views, Surface screen, int scale)
    : display_(std::move(display)),
      views_(std::move(views)),
      screen_(std::move(screen)),
      scale_(std::clamp(scale, 1, kLargestScale)),
      seat_(*display_, WaylandSeat::Handlers{
                           .moved = [this](const wl_surface* surface, double x,
                                           double y) { Moved(surface, x, y); },
                           .button =
                               [this](MouseButton button, bool down) {
                                 HostEvent press{.type = down ? HostEvent::Type::ButtonDown
                                                              : HostEvent::Type::ButtonUp};
                                 press.button = button;
                                 Queue(press);
                               },
                           .key = [this](const HostEvent& event) { Queue(event); },
                       }),
      signals_(OpenTerminationSignals()) {
  views_->changed = [this] { needsWholeRedraw_ = true; };
  views_->ended = [this] { Queue(HostEvent{.type = HostEvent::Type::Terminate}); };
  // The seat's keyboard and pointer come with the next round.
  display_->Roundtrip();
}

WaylandHost::~WaylandHost() {
  views_->Release();
  if (signals_ >= 0) ::close(signals_);
}

DWORD WaylandHost::Ticks() {
  return MonotonicTicks();
}

std::optional<HostEvent> WaylandHost::NextEvent(std::optional<DWORD> deadline) {
  for (;;) {
    if (std::optional<HostEvent> event = TakeFirst(pending_)) return event;
    const int timeout = WaitMilliseconds(deadline, Ticks());
    if (timeout == 0) {
      // Only what has already come: a wait of no time.
      display_->Wait(0, -1);
      if (pending_.empty()) return std::nullopt;
      continue;
    }
    // Only a real wait presents: the queue also looks in for waiting input between messages,
    // while the window that will cover the screen may not have painted yet.
    Flush();
    if (display_->Wait(timeout, signals_)) {
      if (const int signal = TakeTerminationSignal(signals_)) {
        Queue(HostEvent{.type = HostEvent::Type::Terminate, .signal = signal});
      }
    }
  }
}

// What changed goes out when the program next waits and the compositor takes a frame, as on
// X: by then the window that covers the screen has painted.
void WaylandHost::Present(const RECT& changed) {
  if (showing_) changed_.Add(changed);
}

void WaylandHost::Flush() {
  WaylandView* view = views_->ScreenView();
  if (!showing_ || view == nullptr) return;
  const bool paletteChanged = !SamePalette(screen_.palette, shownPalette_);
  const bool whole = needsWholeRedraw_ || paletteChanged || !view->showsScreen;
  if (!whole && changed_.Empty()) return;
  if (!DrawScreen(*display_, *view, screen_, changed_, whole)) return;
  shownPalette_ = screen_.palette;
  changed_.Clear();
  needsWholeRedraw_ = false;
  display_->Flush();
}

// Wayland lets no client move the pointer: the platform's cursor goes there, and the next
// motion is measured from it.
void WaylandHost::MoveCursor(POINT point) {
  pointer_ = point;
}

void WaylandHost::ShowPointer(bool visible) {
  seat_.ShowPointer(visible);
  display_->Flush();
}

void WaylandHost::TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) {
  const bool covered = std::any_of(windows.begin(), windows.end(),
                                   [](const TopLevelWindow& w) { return w.visible && w.covers; });
  const bool dialogOver =
      covered && std::any_of(windows.begin(), windows.end(),
                             [](const TopLevelWindow& w) { return w.visible && !w.covers; });
  if (dialogOver && views_->hold() == WaylandHold::Toplevel) RefuseUnheldPassword(*display_);
  if (covered == showing_) return;
  showing_ = covered;
  changed_.Clear();
  needsWholeRedraw_ = true;
  WaylandView* view = views_->ScreenView();
  if (!showing_ && view != nullptr) {
    views_->ShowBlack(*view);
    display_->Flush();
  }
}

bool WaylandHost::ShowHelp(const HelpRequest& request) {
  return request.action != HelpRequest::Action::ShowTopic || OpenWithDesktopViewer(request.file);
}

void WaylandHost::Moved(const wl_surface* surface, double x, double y) {
  WaylandView* view = views_->ViewOf(surface);
  WaylandView* screenView = views_->ScreenView();
  if (view == nullptr || screenView == nullptr) return;
  // Over another output the pointer lies off the screen: it is held to the screen's edge.
  const POINT point = LayoutOf(*view, screen_).ToScreen(*view, screen_, x, y);
  if (pointer_ && pointer_->x == point.x && pointer_->y == point.y) return;
  pointer_ = point;
  HostEvent move{.type = HostEvent::Type::MouseMove};
  move.point = point;
  Queue(move);
}

}  // namespace win16
