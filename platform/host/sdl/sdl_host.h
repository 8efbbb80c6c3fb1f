// The SDL2 display backend: the screen is the real display. Input comes from SDL's event queue,
// time from the monotonic clock, and the screen goes out through the views of sdl_views.h.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <deque>
#include <memory>

#include "core/host.h"
#include "host/sdl/sdl_present.h"
#include "host/sdl/sdl_views.h"
#include "host/xkb_x11_keyboard.h"

namespace win16 {

// SDL's video subsystem for as long as the host lives.
class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() { SDL_Quit(); }
};

// SDL turns SIGTERM and SIGINT into SDL_QUIT without saying which came. The session puts a
// handler in front of SDL's that notes the signal; this is the last one noted, 0 for none.
int NotedTerminatingSignal();

class SdlHost final : public Host {
 public:
  // `keyboard` is the X server's, on X: the keys then go through it.
  SdlHost(std::unique_ptr<SdlSession> session, Surface screen, int scale, ViewSet views,
          std::unique_ptr<XkbX11Keyboard> keyboard);
  ~SdlHost() override;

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
  enum class Sending { Whole, Changed };
  void Flush();
  bool NeedsFlush() const;
  void SayUndrawable(View& view);
  void Send(View& view, Sending what);
  void Translate(const SDL_Event& event);
  void TranslateXKey(const SDL_SysWMmsg& message);
  void TranslateKeyDown(const SDL_KeyboardEvent& key);
  void TranslateKeyUp(const SDL_KeyboardEvent& key);
  void TranslateText(const char* text);
  void TranslateMotion(Uint32 windowId, int x, int y);
  void TranslateButton(const SDL_MouseButtonEvent& button);
  void TranslateWindowEvent(const SDL_WindowEvent& event);
  void FollowActivation();
  std::optional<POINT> ScreenPoint(Uint32 windowId, int x, int y) const;
  void Queue(HostEvent event) { pending_.push_back(event); }

  std::unique_ptr<SdlSession> session_;  // first, so that SDL ends after every window
  std::unique_ptr<XkbX11Keyboard> keyboard_;
  Surface screen_;
  int scale_;
  ViewSet views_;
  AreaSet changed_;
  std::array<RGBQUAD, 256> shownPalette_{};
  std::deque<HostEvent> pending_;
  // Where the platform last learnt the pointer is; a motion event to that same point (such as
  // the one a warp causes) is no move.
  std::optional<POINT> pointer_;
  bool active_ = true;
};

}  // namespace win16
