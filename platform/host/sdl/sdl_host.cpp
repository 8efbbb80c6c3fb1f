#include "host/sdl/sdl_host.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>

#include "core/program_name.h"
#include "host/desktop_viewer.h"
#include "host/monotonic_clock.h"
#include "host/pending_events.h"
#include "host/sdl/sdl_keys.h"
#include "host/windows_1252.h"

namespace win16 {
namespace {

bool SamePoint(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}

std::optional<MouseButton> ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// SDL queues the text a key press types right behind the press; take it when it is there.
std::optional<SDL_TextInputEvent> TakeTextOfKeyPress() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return std::nullopt;
  }
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return next.text;
}

// The surface of the area's pixels that a view on a scaled Wayland output is drawn into, with
// the renderer and texture that show it, made anew when the area's size changes; null when SDL
// cannot make them.
SDL_Surface* PixelTargetOf(View& view) {
  PixelTarget& target = view.pixelTarget;
  const int width = view.area.right - view.area.left;
  const int height = view.area.bottom - view.area.top;
  if (!target.renderer) target.renderer.reset(SDL_CreateRenderer(view.window.get(), -1, 0));
  if (!target.renderer) return nullptr;
  if (target.pixels && target.pixels->w == width && target.pixels->h == height) {
    return target.pixels.get();
  }
  target.texture.reset(SDL_CreateTexture(target.renderer.get(), SDL_PIXELFORMAT_XRGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
  target.pixels.reset(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!target.texture || !target.pixels) return nullptr;
  // The whole texture is drawn at each present: all of it must hold the area from the first.
  view.needsWholeRedraw = true;
  return target.pixels.get();
}

SDL_Surface* TargetOf(View& view) {
  if (view.pixelsPerPoint == 1) return SDL_GetWindowSurface(view.window.get());
  return PixelTargetOf(view);
}

void Show(View& view, const std::vector<SDL_Rect>& sent) {
  PixelTarget& target = view.pixelTarget;
  if (!target.renderer) {
    SDL_UpdateWindowSurfaceRects(view.window.get(), sent.data(), static_cast<int>(sent.size()));
    return;
  }
  const SDL_Surface& pixels = *target.pixels;
  for (const SDL_Rect& rect : sent) {
    const auto* first = static_cast<const Uint8*>(pixels.pixels) + rect.y * pixels.pitch +
                        rect.x * pixels.format->BytesPerPixel;
    SDL_UpdateTexture(target.texture.get(), &rect, first, pixels.pitch);
  }
  SDL_RenderCopy(target.renderer.get(), target.texture.get(), nullptr, nullptr);
  SDL_RenderPresent(target.renderer.get());
}

}  // namespace

SdlHost::SdlHost(std::unique_ptr<SdlSession> session, Surface screen, int scale, ViewSet views,
                 std::unique_ptr<XkbX11Keyboard> keyboard)
    : session_(std::move(session)),
      keyboard_(std::move(keyboard)),
      screen_(std::move(screen)),
      scale_(scale),
      views_(std::move(views)) {}

SdlHost::~SdlHost() = default;

DWORD SdlHost::Ticks() {
  return MonotonicTicks();
}

std::optional<HostEvent> SdlHost::NextEvent(std::optional<DWORD> deadline) {
  for (;;) {
    if (std::optional<HostEvent> event = TakeFirst(pending_)) return event;
    Flush();
    SDL_Event event;
    const int timeout = WaitMilliseconds(deadline, Ticks());
    if (timeout == 0) {
      // The deadline has come: the events already there are still taken, without waiting.
      if (SDL_PollEvent(&event) != 1) return std::nullopt;
      Translate(event);
      continue;
    }
    if (SDL_WaitEventTimeout(&event, timeout) == 1) Translate(event);
  }
}

void SdlHost::Present(const RECT& changed) {
  changed_.Add(Intersection(
      changed, RECT{0, 0, static_cast<SHORT>(screen_.width), static_cast<SHORT>(screen_.height)}));
  // A full-screen view shows its first picture at once: the program may be busy for a while
  // before it next waits (the saver decodes its pictures right after its window turns black).
  for (const auto& view : views_.Views()) {
    if (view->kind == ViewKind::FullScreen && !view->drawn) {
      Flush();
      return;
    }
  }
}

bool SdlHost::NeedsFlush() const {
  if (!changed_.Empty()) return true;
  if (screen_.Indexed() && !SamePalette(screen_.palette, shownPalette_)) return true;
  return std::any_of(views_.Views().begin(), views_.Views().end(),
                     [](const auto& view) { return view->needsWholeRedraw; });
}

void SdlHost::Flush() {
  if (!NeedsFlush()) return;
  // A new system palette changes the colour of every pixel on the screen.
  const bool paletteChanged = screen_.Indexed() && !SamePalette(screen_.palette, shownPalette_);
  shownPalette_ = screen_.palette;
  for (const auto& view : views_.Views()) {
    Send(*view, paletteChanged || view->needsWholeRedraw ? Sending::Whole : Sending::Changed);
  }
  changed_.Clear();
}

// A window SDL cannot draw into (on Wayland without a GPU context for it, say) is said once,
// rather than its frames dropped without a word.
void SdlHost::SayUndrawable(View& view) {
  if (view.saidUndrawable) return;
  view.saidUndrawable = true;
  std::fprintf(stderr, "%s: the window \"%s\" cannot be drawn: SDL gives it no surface (%s)\n",
               ProgramName(), SDL_GetWindowTitle(view.window.get()), SDL_GetError());
}

void SdlHost::Send(View& view, Sending what) {
  SDL_Surface* target = TargetOf(view);
  if (target == nullptr) {
    SayUndrawable(view);
    return;
  }
  if (view.needsWholeRedraw) what = Sending::Whole;
  std::vector<SDL_Rect> sent;
  if (view.kind == ViewKind::Cover) {
    if (view.needsWholeRedraw) {
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
      sent.push_back(SDL_Rect{0, 0, target->w, target->h});
    }
  } else if (what == Sending::Whole) {
    sent.push_back(CopyScreenArea(screen_, view.area, view.Origin(), *target));
  } else {
    for (const RECT& area : changed_.Areas()) {
      sent.push_back(
          CopyScreenArea(screen_, Intersection(area, view.area), view.Origin(), *target));
    }
  }
  std::erase_if(sent, [](const SDL_Rect& rect) { return rect.w <= 0 || rect.h <= 0; });
  if (!sent.empty()) Show(view, sent);
  view.needsWholeRedraw = false;
  view.drawn = true;
}

void SdlHost::MoveCursor(POINT point) {
  pointer_ = point;
  // Moves the pointer made before this one are overtaken by it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  if (View* view = views_.Showing(point)) {
    SDL_WarpMouseInWindow(view->window.get(), (point.x - view->area.left) / view->pixelsPerPoint,
                          (point.y - view->area.top) / view->pixelsPerPoint);
    return;
  }
  const SDL_Point onDesktop = views_.OnDesktop(point);
  SDL_WarpMouseGlobal(onDesktop.x, onDesktop.y);
}

// Without X there is no bell to ring: SDL has none.
void SdlHost::Beep() {
  if (keyboard_) keyboard_->Bell();
}

void SdlHost::ShowPointer(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// The help engine is the desktop's viewer, which shows the whole file; a quit leaves it to the
// user, since the viewer is a program of its own.
bool SdlHost::ShowHelp(const HelpRequest& request) {
  return request.action != HelpRequest::Action::ShowTopic || OpenWithDesktopViewer(request.file);
}

void SdlHost::TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) {
  views_.Follow(windows);
  // New host windows start with the desktop's pointer; give them the one the platform shows.
  SDL_SetCursor(nullptr);
}

void SdlHost::Translate(const SDL_Event& event) {
  // On X the keys come as the server sent them, and SDL's own forms of them are left aside.
  if (keyboard_ &&
      (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT)) {
    return;
  }
  switch (event.type) {
    case SDL_SYSWMEVENT:
      TranslateXKey(*event.syswm.msg);
      break;
    case SDL_KEYDOWN:
      TranslateKeyDown(event.key);
      break;
    case SDL_KEYUP:
      TranslateKeyUp(event.key);
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      TranslateMotion(event.motion.windowID, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_QUIT:
      Queue(HostEvent{.type = HostEvent::Type::Terminate, .signal = NotedTerminatingSignal()});
      break;
    default:
      break;
  }
}

void SdlHost::TranslateXKey(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!keyboard_ || message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type != KeyPress && event.type != KeyRelease) return;
  // The keymap may have changed meanwhile (setxkbmap); the key's state is the one it carries.
  keyboard_->TakeEvents();
  keyboard_->UseEventState(static_cast<std::uint16_t>(event.xkey.state));
  XkbKeyboard& keys = keyboard_->keys();
  const auto code = static_cast<xkb_keycode_t>(event.xkey.keycode);
  for (const HostEvent& made : event.type == KeyPress ? keys.Press(code) : keys.Release(code)) {
    Queue(made);
  }
#else
  (void)message;
#endif
}

void SdlHost::TranslateKeyDown(const SDL_KeyboardEvent& key) {
  const WORD virtualKey = VirtualKeyFor(key.keysym);
  const std::optional<SDL_TextInputEvent> text = TakeTextOfKeyPress();
  const Windows1252Text typed = Windows1252FromUtf8(text ? text->text : "");
  HostEvent down{.type = HostEvent::Type::KeyDown};
  down.virtualKey = virtualKey;
  down.characterRefused = typed.refused;
  down.character = typed.bytes.empty()
                       ? ControlCharacterFor(virtualKey, ModifiersOf(key.keysym.mod))
                       : static_cast<BYTE>(typed.bytes[0]);
  Queue(down);
  for (std::size_t i = 1; i < typed.bytes.size(); ++i) {
    HostEvent more{.type = HostEvent::Type::Char};
    more.character = static_cast<BYTE>(typed.bytes[i]);
    Queue(more);
  }
}

void SdlHost::TranslateKeyUp(const SDL_KeyboardEvent& key) {
  HostEvent up{.type = HostEvent::Type::KeyUp};
  up.virtualKey = VirtualKeyFor(key.keysym);
  Queue(up);
}

void SdlHost::TranslateText(const char* text) {
  for (const char character : Windows1252FromUtf8(text).bytes) {
    HostEvent typed{.type = HostEvent::Type::Char};
    typed.character = static_cast<BYTE>(character);
    Queue(typed);
  }
}

std::optional<POINT> SdlHost::ScreenPoint(Uint32 windowId, int x, int y) const {
  const View* view = views_.WithId(windowId);
  if (view == nullptr) return std::nullopt;
  const int screenX = std::clamp(view->area.left + x * view->pixelsPerPoint, 0, screen_.width - 1);
  const int screenY = std::clamp(view->area.top + y * view->pixelsPerPoint, 0, screen_.height - 1);
  return POINT{static_cast<SHORT>(screenX), static_cast<SHORT>(screenY)};
}

void SdlHost::TranslateMotion(Uint32 windowId, int x, int y) {
  const std::optional<POINT> point = ScreenPoint(windowId, x, y);
  if (!point || (pointer_ && SamePoint(*point, *pointer_))) return;
  pointer_ = point;
  HostEvent move{.type = HostEvent::Type::MouseMove};
  move.point = *point;
  Queue(move);
}

void SdlHost::TranslateButton(const SDL_MouseButtonEvent& button) {
  const std::optional<MouseButton> which = ButtonOf(button.button);
  if (!which) return;
  // The platform presses at its own cursor position: bring it to where the press happened.
  TranslateMotion(button.windowID, button.x, button.y);
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  HostEvent press{.type = down ? HostEvent::Type::ButtonDown : HostEvent::Type::ButtonUp};
  press.button = *which;
  Queue(press);
}

void SdlHost::TranslateWindowEvent(const SDL_WindowEvent& event) {
  View* view = views_.WithId(event.windowID);
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      FollowActivation();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (view != nullptr) view->needsWholeRedraw = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (view == nullptr || view->kind == ViewKind::Cover) break;
      if (view->kind == ViewKind::WholeScreen) {
        // The window is the whole screen: closing it ends the program.
        Queue(HostEvent{.type = HostEvent::Type::Terminate});
      } else {
        HostEvent close{.type = HostEvent::Type::Close};
        close.window = view->owner;
        Queue(close);
      }
      break;
    default:
      break;
  }
}

// The program is active while any of its host windows has the keyboard; focus passing
// between them changes nothing.
void SdlHost::FollowActivation() {
  const bool active = SDL_GetKeyboardFocus() != nullptr;
  if (active == active_) return;
  active_ = active;
  Queue(HostEvent{.type = active ? HostEvent::Type::Activate : HostEvent::Type::Deactivate});
}

}  // namespace win16
