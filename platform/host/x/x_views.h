// The X windows the xcb host shows the screen in. In saver mode (XSaverViews) they are its own:
// override-redirect windows outside the window manager, one black cover over the whole root
// window and one view over each monitor above it, the primary monitor's showing the screen;
// the keyboard and the pointer are grabbed, the pointer kept on that monitor. What another
// client does to them (unmaps, moves, resizes, restacks, reparents or destroys one) is undone
// at once, and the grabs taken again. In xscreensaver's
// display modes (XForeignView) the screen shows in the window given, and the daemon keeps the
// input.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

#include "host/x/x_display.h"
#include "host/x/x_monitors.h"

namespace win16 {

// What an event did to the views.
enum class ViewChange {
  None,
  Resized,    // the window that shows the screen changed size or was made anew: draw it whole
  Destroyed,  // the window that shows the screen is gone: the program ends
};

class XViews {
 public:
  virtual ~XViews() = default;
  // The window the screen shows in, and its size.
  virtual xcb_window_t ScreenWindow() const = 0;
  virtual XArea ScreenWindowArea() const = 0;
  // Whether the host owns the pointer (moves it, hides it) and takes the input.
  virtual bool OwnsInput() const = 0;
  // Whether the input the host owns is all its own now (grabbed); TakeInput tries to take what
  // another program still holds, without waiting.
  virtual bool HoldsInput() const { return true; }
  virtual void TakeInput() {}
  // Follows an event about windows, the screen or its monitors.
  virtual ViewChange Follow(const xcb_generic_event_t& event) = 0;
};

class XSaverViews final : public XViews {
 public:
  // Covers every monitor at once and takes the input if no other program holds it; while one
  // does, it says so once on standard error and the host keeps trying (TakeInput).
  static std::unique_ptr<XSaverViews> Open(XDisplay& display);
  ~XSaverViews() override;

  xcb_window_t ScreenWindow() const override { return monitors_.front().window; }
  XArea ScreenWindowArea() const override { return monitors_.front().area; }
  bool OwnsInput() const override { return true; }
  bool HoldsInput() const override { return keyboardHeld_ && pointerHeld_; }
  void TakeInput() override;
  ViewChange Follow(const xcb_generic_event_t& event) override;

 private:
  struct Shown {
    xcb_window_t window;
    XArea area;
    std::uint32_t events;
  };
  explicit XSaverViews(XDisplay& display);
  xcb_window_t OpenCover(const XArea& area, std::uint32_t events);
  void Place(xcb_window_t window, const XArea& area);
  Shown* Ours(xcb_window_t window);
  bool IsScreenWindow(xcb_window_t window) const { return window == ScreenWindow(); }
  ViewChange FollowMonitors();
  ViewChange FollowOurs(const xcb_generic_event_t& event, Shown& view);
  void KeepOnTop();
  void RaiseAll();
  void SayHeld(const char* what);

  XDisplay& display_;
  std::uint8_t randrEvent_ = 0;
  Shown root_{};
  std::vector<Shown> monitors_;  // the primary first
  bool keyboardHeld_ = false;
  bool pointerHeld_ = false;
  bool saidHeld_ = false;
};

class XForeignView final : public XViews {
 public:
  // The window named by `id` ("root" or an X window id); an error naming it when it cannot be
  // used.
  static EdgeResult<std::unique_ptr<XViews>> Open(XDisplay& display, const std::string& id);

  xcb_window_t ScreenWindow() const override { return window_; }
  XArea ScreenWindowArea() const override { return area_; }
  bool OwnsInput() const override { return false; }
  ViewChange Follow(const xcb_generic_event_t& event) override;

 private:
  XForeignView(xcb_window_t window, XArea area) : window_(window), area_(area) {}

  xcb_window_t window_;
  XArea area_;
};

}  // namespace win16
