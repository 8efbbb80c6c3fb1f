// The xcb display backend, for saver mode on X: the screen shows in the views of x_views.h,
// input comes from the X connection, time from the monotonic clock. The event loop blocks in
// poll() until the next event, signal or timer, so an idle saver uses no CPU.
#pragma once

#include <array>
#include <deque>
#include <memory>

#include "core/areas.h"
#include "core/host.h"
#include "host/x/x_keys.h"
#include "host/x/x_placement.h"
#include "host/x/x_present.h"
#include "host/x/x_views.h"

namespace win16 {

class XHost final : public Host {
 public:
  XHost(std::unique_ptr<XDisplay> display, std::unique_ptr<XViews> views, Surface screen, int scale,
        XKeyboard keyboard);
  ~XHost() override;

  Surface& Screen() override { return screen_; }
  int Scale() const override { return scale_; }
  DWORD Ticks() override;
  std::optional<HostEvent> NextEvent(std::optional<DWORD> deadline) override;
  void Present(const RECT& changed) override;
  void MoveCursor(POINT point) override;
  void ShowPointer(bool visible) override;
  void TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) override;
  bool ShowHelp(const HelpRequest& request) override;
  void Beep() override;

 private:
  void Flush();
  int KeepInput(int timeout);
  void Wait(int timeout);
  void Translate(const xcb_generic_event_t& event);
  void TranslateKey(const xcb_key_press_event_t& key, bool down);
  void TranslateMotion(int x, int y);
  void TranslateButton(const xcb_button_press_event_t& button, bool down);
  void FollowViews(const xcb_generic_event_t& event);
  void Queue(HostEvent event) { pending_.push_back(event); }

  std::unique_ptr<XDisplay> display_;
  std::unique_ptr<XViews> views_;
  Surface screen_;
  int scale_;
  XPresenter presenter_;
  XKeyboard keyboard_;
  Placement placement_;
  int signals_ = -1;  // a signalfd for SIGTERM and SIGINT
  AreaSet changed_;
  std::array<RGBQUAD, 256> shownPalette_{};
  std::deque<HostEvent> pending_;
  std::optional<POINT> pointer_;
  // Whether a platform window covers the screen: only then does the screen show, so that
  // nothing of the platform's desktop reaches the display.
  bool showing_ = false;
  bool needsWholeRedraw_ = true;
  bool gone_ = false;  // the screen's window was destroyed
  // Once the screen shows, the program has started: what starting alone read goes.
  bool startupPagesGivenBack_ = false;
};

}  // namespace win16
