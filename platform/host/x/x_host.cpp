#include "host/x/x_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "host/desktop_viewer.h"
#include "host/monotonic_clock.h"
#include "host/pending_events.h"
#include "host/startup_pages.h"
#include "host/termination_signals.h"

namespace win16 {
namespace {

// The bit of an event's type that the server sets on events that a client sent.
constexpr std::uint8_t kSentByAClient = 0x80;
// Milliseconds between tries to take input that another program holds.
constexpr int kTakeInputEvery = 20;

std::optional<MouseButton> ButtonOf(xcb_button_t button) {
  switch (button) {
    case 1:
      return MouseButton::Left;
    case 2:
      return MouseButton::Middle;
    case 3:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

Placement PlacementIn(const XViews& views, const Surface& screen) {
  const XArea window = views.ScreenWindowArea();
  return Placement::Fit(screen.width, screen.height, window.width, window.height);
}

}  // namespace

XHost::XHost(std::unique_ptr<XDisplay> display, std::unique_ptr<XViews> views, Surface screen,
             int scale, XKeyboard keyboard)
    : display_(std::move(display)),
      views_(std::move(views)),
      screen_(std::move(screen)),
      scale_(scale),
      presenter_(*display_),
      keyboard_(std::move(keyboard)),
      placement_(PlacementIn(*views_, screen_)),
      signals_(OpenTerminationSignals()) {
  xcb_flush(display_->connection());
}

XHost::~XHost() {
  if (signals_ >= 0) ::close(signals_);
}

DWORD XHost::Ticks() {
  return MonotonicTicks();
}

std::optional<HostEvent> XHost::NextEvent(std::optional<DWORD> deadline) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(display_->connection())) {
      Translate(*event);
      std::free(event);
    }
    display_->CheckAlive();
    if (std::optional<HostEvent> event = TakeFirst(pending_)) return event;
    const int timeout = WaitMilliseconds(deadline, Ticks());
    if (timeout == 0) return std::nullopt;
    // Only a real wait presents: the queue also looks in for waiting input between messages,
    // while the window that will cover the screen may not have painted yet.
    Flush();
    if (showing_ && !startupPagesGivenBack_) {
      GiveBackStartupPages();
      startupPagesGivenBack_ = true;
    }
    Wait(KeepInput(timeout));
  }
}

// While another program holds the keyboard or the pointer, or the views were just put back,
// the input is taken again every little while; the screens stay covered meanwhile.
int XHost::KeepInput(int timeout) {
  if (views_->HoldsInput()) return timeout;
  views_->TakeInput();
  if (views_->HoldsInput()) return timeout;
  return timeout < 0 ? kTakeInputEvery : std::min(timeout, kTakeInputEvery);
}

void XHost::Wait(int timeout) {
  // Whatever was asked of the server meanwhile (restacking the views) goes out before the wait.
  xcb_flush(display_->connection());
  // A reply waited for since the last look (a present, a grab, the keymap read again) may have
  // brought events along: they are read from the connection already, where poll cannot see them.
  if (xcb_generic_event_t* event = xcb_poll_for_queued_event(display_->connection())) {
    Translate(*event);
    std::free(event);
    return;
  }
  pollfd ready[2] = {{xcb_get_file_descriptor(display_->connection()), POLLIN, 0},
                     {signals_, POLLIN, 0}};
  if (poll(ready, signals_ >= 0 ? 2 : 1, timeout) <= 0) return;
  if (ready[1].revents & POLLIN) {
    if (const int signal = TakeTerminationSignal(signals_)) {
      Queue(HostEvent{.type = HostEvent::Type::Terminate, .signal = signal});
    }
  }
}

// What changed goes out when the program next waits: by then the window that covers the
// screen has painted. Sent at once, a change made before that (the saver's palette, realised as
// its window is created) would show the platform's desktop still lying under the window. The
// views are black meanwhile.
void XHost::Present(const RECT& changed) {
  if (showing_) changed_.Add(changed);
}

void XHost::Flush() {
  if (!showing_ || gone_) return;
  const bool paletteChanged = screen_.Indexed() && !SamePalette(screen_.palette, shownPalette_);
  if (!paletteChanged && !needsWholeRedraw_ && changed_.Empty()) return;
  const xcb_window_t window = views_->ScreenWindow();
  if (needsWholeRedraw_) presenter_.FillMargins(window, placement_);
  shownPalette_ = screen_.palette;
  if (paletteChanged || needsWholeRedraw_) {
    const RECT whole{0, 0, static_cast<SHORT>(screen_.width), static_cast<SHORT>(screen_.height)};
    presenter_.Draw(screen_, whole, window, placement_);
  } else {
    for (const RECT& area : changed_.Areas()) presenter_.Draw(screen_, area, window, placement_);
  }
  changed_.Clear();
  needsWholeRedraw_ = false;
  xcb_flush(display_->connection());
}

void XHost::MoveCursor(POINT point) {
  pointer_ = point;
  if (!views_->OwnsInput()) return;
  const auto [x, y] = placement_.ToWindow(point);
  xcb_warp_pointer(display_->connection(), XCB_NONE, views_->ScreenWindow(), 0, 0, 0, 0,
                   static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  xcb_flush(display_->connection());
}

void XHost::ShowPointer(bool visible) {
  if (!views_->OwnsInput()) return;
  // No cursor of its own: the window then shows the root window's.
  const std::uint32_t cursor = visible ? XCB_NONE : display_->BlankCursor();
  xcb_change_window_attributes(display_->connection(), views_->ScreenWindow(), XCB_CW_CURSOR,
                               &cursor);
  xcb_flush(display_->connection());
}

void XHost::TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) {
  const bool covered = std::any_of(windows.begin(), windows.end(),
                                   [](const TopLevelWindow& w) { return w.visible && w.covers; });
  if (covered == showing_) return;
  showing_ = covered;
  changed_.Clear();
  needsWholeRedraw_ = true;
  if (!showing_ && !gone_) {
    const XArea window = views_->ScreenWindowArea();
    presenter_.FillBlack(views_->ScreenWindow(), XArea{0, 0, window.width, window.height});
    xcb_flush(display_->connection());
  }
}

void XHost::Beep() {
  keyboard_.Bell();
}

bool XHost::ShowHelp(const HelpRequest& request) {
  return request.action != HelpRequest::Action::ShowTopic || OpenWithDesktopViewer(request.file);
}

void XHost::Translate(const xcb_generic_event_t& event) {
  // In saver mode only the server's own events count: any client may send any event to any
  // window (XSendEvent, `xdotool type --window`), and guesses typed so must not reach the lock.
  if ((event.response_type & kSentByAClient) != 0 && views_->OwnsInput()) return;
  if (keyboard_.Follow(event)) return;
  switch (event.response_type & 0x7F) {
    case 0:  // a request that failed: only the views care, for their own windows
      FollowViews(event);
      return;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      TranslateKey(reinterpret_cast<const xcb_key_press_event_t&>(event),
                   (event.response_type & 0x7F) == XCB_KEY_PRESS);
      return;
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      TranslateMotion(motion.event_x, motion.event_y);
      return;
    }
    case XCB_ENTER_NOTIFY: {
      const auto& entered = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
      TranslateMotion(entered.event_x, entered.event_y);
      return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      TranslateButton(reinterpret_cast<const xcb_button_press_event_t&>(event),
                      (event.response_type & 0x7F) == XCB_BUTTON_PRESS);
      return;
    case XCB_EXPOSE:
      needsWholeRedraw_ = true;
      return;
    default:
      FollowViews(event);
      return;
  }
}

void XHost::FollowViews(const xcb_generic_event_t& event) {
  switch (views_->Follow(event)) {
    case ViewChange::None:
      return;
    case ViewChange::Resized:
      placement_ = PlacementIn(*views_, screen_);
      needsWholeRedraw_ = true;
      return;
    case ViewChange::Destroyed:
      gone_ = true;
      Queue(HostEvent{.type = HostEvent::Type::Terminate});
      return;
  }
}

void XHost::TranslateKey(const xcb_key_press_event_t& key, bool down) {
  if (!views_->OwnsInput()) return;
  for (const HostEvent& event : keyboard_.Translate(key, down)) Queue(event);
}

void XHost::TranslateMotion(int x, int y) {
  if (!views_->OwnsInput()) return;
  const POINT point = placement_.ToScreen(x, y);
  if (pointer_ && pointer_->x == point.x && pointer_->y == point.y) return;
  pointer_ = point;
  HostEvent move{.type = HostEvent::Type::MouseMove};
  move.point = point;
  Queue(move);
}

void XHost::TranslateButton(const xcb_button_press_event_t& button, bool down) {
  const std::optional<MouseButton> which = ButtonOf(button.detail);
  if (!which || !views_->OwnsInput()) return;
  // The platform presses at its own cursor position: bring it to where the press happened.
  TranslateMotion(button.event_x, button.event_y);
  HostEvent press{.type = down ? HostEvent::Type::ButtonDown : HostEvent::Type::ButtonUp};
  press.button = *which;
  Queue(press);
}

}  // namespace win16
