// Making the SDL host: SDL's video subsystem, the screen's format and the views it starts with.
#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/edge_error.h"
#include "host/display_lost.h"
#include "host/sdl/sdl_desktop_scale.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_module.h"

namespace win16 {
namespace {

constexpr int kDefaultBitsPerPixel = 8;

// The display SDL is asked to open, as the user named it.
std::string DisplayName() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return std::string(variable) + "=" + value;
  }
  return "no display";
}

EdgeError DisplayError(std::string message) {
  return EdgeError{"display " + DisplayName(), "", std::move(message) + ": " + SDL_GetError()};
}

// X first where both are named: XWayland serves every program, and SDL2 does best on it.
std::string NamedDrivers() {
  std::string drivers;
  for (const auto& [variable, driver] :
       {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

#if defined(SDL_VIDEO_DRIVER_X11)
XErrorHandler formerErrorHandler = nullptr;

// SDL wakes its event wait with an event sent over a second X connection to one of its windows.
// When that window is destroyed right after (a click that ends the saver), the server may take
// the destruction first and refuse the event; Xlib's own handler would end the program for it.
int IgnoreWakeUpOfPassedWindow(Display* display, XErrorEvent* error) {
  constexpr unsigned char kSendEvent = 25;
  if (error->error_code == BadWindow && error->request_code == kSendEvent) return 0;
  return formerErrorHandler != nullptr ? formerErrorHandler(display, error) : 0;
}

// Xlib's own handler for a broken connection ends the program the normal way, and SDL's
// teardown would then wait on the connection that is gone.
int EndOnLostConnection(Display*) {
  const char* display = std::getenv("DISPLAY");
  EndForLostDisplay("X", display != nullptr ? display : "");
}

// SDL loads Xlib itself; its error handlers are reached through the same library.
void HandleXErrors() {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
  void* xlib = SDL_LoadObject("libX11.so.6");
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
  if (set != nullptr) formerErrorHandler = set(IgnoreWakeUpOfPassedWindow);
  auto setIO = reinterpret_cast<SetIOErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  if (setIO != nullptr) setIO(EndOnLostConnection);
}
#else
void HandleXErrors() {}
#endif

// On X the keys go through the server's XKB keyboard and the user's compose table (as they do
// in the lock), SDL handing over the X key events it gets. Xlib's input method, which SDL
// opens, would take dead keys and compose sequences out of those events and give back only
// their result: it is opened with a compose table that holds nothing, and the variable that
// names its table is set back for the keyboard's own.
bool InitialiseVideo() {
  const char* composeFile = std::getenv("XCOMPOSEFILE");
  const std::optional<std::string> userComposeFile =
      composeFile != nullptr ? std::optional<std::string>(composeFile) : std::nullopt;
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  const bool initialised = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (userComposeFile) {
    setenv("XCOMPOSEFILE", userComposeFile->c_str(), 1);
  } else {
    unsetenv("XCOMPOSEFILE");
  }
  return initialised;
}

volatile std::sig_atomic_t notedSignal = 0;
void (*sdlSignalHandlers[NSIG])(int) = {};

void NoteSignal(int signal) {
  notedSignal = signal;
  if (sdlSignalHandlers[signal] != nullptr) sdlSignalHandlers[signal](signal);
}

// In front of the handlers SDL_Init put in; a handler that is already ours stays as it is.
void NoteTerminatingSignals() {
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || (action.sa_flags & SA_SIGINFO) != 0) continue;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN ||
        action.sa_handler == &NoteSignal) {
      continue;
    }
    sdlSignalHandlers[signal] = action.sa_handler;
    action.sa_handler = &NoteSignal;
    sigaction(signal, &action, nullptr);
  }
}

EdgeResult<std::unique_ptr<SdlSession>> OpenSession() {
  // SDL would pick a DirectColor visual on X, for gamma ramps this host never sets; its colours
  // depend on a colour map being installed, TrueColor ones do not.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  // The desktop's own screen saver and power saving stay in charge.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A host window's close request is the platform's to answer, even for the last window.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Only the displays the user named: SDL would otherwise fall back to drawing nowhere.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    const std::string drivers = NamedDrivers();
    if (drivers.empty()) {
      return EdgeError{"display", "", "none is named: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  const bool initialised = InitialiseVideo();
  if (!initialised) {
    EdgeError error = DisplayError("cannot be opened");
    SDL_Quit();
    return error;
  }
  SDL_EnableScreenSaver();
  // On X, shared-memory images instead of a software OpenGL stack: a tenth of the memory, and
  // the first frame three times sooner. Wayland has no such images: there SDL draws the window
  // surface through a renderer, which the hint would forbid.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  HandleXErrors();
  NoteTerminatingSignals();
  return std::make_unique<SdlSession>();
}

// On X the keys go through the server's XKB keyboard on a connection of the host's own;
// elsewhere SDL's keys serve.
EdgeResult<std::unique_ptr<XkbX11Keyboard>> OpenKeyboard() {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
    return std::unique_ptr<XkbX11Keyboard>();
  }
  std::string error;
  std::unique_ptr<XkbX11Keyboard> keyboard = XkbX11Keyboard::Connect(error);
  if (!keyboard) return EdgeError{"display " + DisplayName(), "", error};
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return keyboard;
}

EdgeResult<DesktopLayout> ReadLayout() {
  DesktopLayout layout{};
  layout.pixelsPerPoint = PixelsPerPoint();
  const int displays = SDL_GetNumVideoDisplays();
  if (displays < 1 || SDL_GetDisplayBounds(0, &layout.primary) != 0) {
    return DisplayError("its size cannot be read");
  }
  for (int i = 1; i < displays; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) layout.others.push_back(bounds);
  }
  return layout;
}

std::unique_ptr<View> WholeScreenView(SdlWindow window, int width, int height) {
  return std::make_unique<View>(
      View{std::move(window), ViewKind::WholeScreen, 0,
           RECT{0, 0, static_cast<SHORT>(width), static_cast<SHORT>(height)}});
}

EdgeResult<std::unique_ptr<Host>> OpenSdlHost(std::optional<ScreenFormat> format,
                                              std::optional<int> scale) {
  EdgeResult<std::unique_ptr<SdlSession>> session = OpenSession();
  if (!session) return session.error();
  EdgeResult<std::unique_ptr<XkbX11Keyboard>> keyboard = OpenKeyboard();
  if (!keyboard) return keyboard.error();
  const int lookScale = scale.value_or(DesktopScale());
  if (format) {
    SdlWindow window(SDL_CreateWindow(kProgramTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      format->width, format->height, SDL_WINDOW_SHOWN));
    if (!window) return DisplayError("a window cannot be opened on it");
    return std::make_unique<SdlHost>(
        std::move(*session), Surface(format->width, format->height, format->bitsPerPixel),
        lookScale, ViewSet(WholeScreenView(std::move(window), format->width, format->height)),
        std::move(*keyboard));
  }
  EdgeResult<DesktopLayout> layout = ReadLayout();
  if (!layout) return layout.error();
  Surface screen(layout->primary.w * layout->pixelsPerPoint,
                 layout->primary.h * layout->pixelsPerPoint, kDefaultBitsPerPixel);
  return std::make_unique<SdlHost>(std::move(*session), std::move(screen), lookScale,
                                   ViewSet(std::move(*layout)), std::move(*keyboard));
}

}  // namespace

int NotedTerminatingSignal() {
  return notedSignal;
}

}  // namespace win16

const win16::SdlHostFactory win16_sdl_host_factory = win16::OpenSdlHost;
