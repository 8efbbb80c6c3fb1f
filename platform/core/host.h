// The narrow boundary between the platform and a display backend: the screen surface, "present
// this rectangle", "next event, or wait until this time", and the clock. The backends in
// host/ implement it (headless, X, Wayland, SDL2); nothing above this boundary asks which one
// runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/surface.h"
#include "win16/types.h"

namespace win16 {

enum class MouseButton : BYTE { Left, Right, Middle };

struct HostEvent {
  enum class Type : BYTE {
    KeyDown,     // virtualKey, repeat, character: what the press types (0 for none)
    KeyUp,       // virtualKey
    Char,        // a character typed without a key press of its own (Latin-1)
    MouseMove,   // point: the pointer's new screen position
    ButtonDown,  // button, at the current cursor position
    ButtonUp,
    Activate,    // this program gets the activation back
    Deactivate,  // another program takes the activation
    Close,       // the host asks to close top-level window `window` (the system command Close)
    Terminate,   // the process is asked to end (SIGTERM, SIGINT)
  };
  Type type;
  WORD virtualKey = 0;
  WORD repeat = 1;
  BYTE character = 0;
  // KeyDown: the press typed a character the platform's character set has no byte for, so it
  // types nothing (an edit field beeps).
  bool characterRefused = false;
  POINT point{};
  MouseButton button = MouseButton::Left;
  HWND window = 0;
  int signal = 0;  // Terminate: the signal that asked, 0 when none did
};

// What the platform tells the host about its top-level windows, in z-order, topmost first.
struct TopLevelWindow {
  HWND window;
  RECT rect;     // screen coordinates
  RECT caption;  // screen coordinates of the caption bar, empty when the window has none
  bool covers;   // the window covers the whole screen (the saver window)
  bool visible;
  std::string title = {};  // the window's text, which a host shows as its own window's title
};

// What a host may ask the platform about its windows, for input that names a window rather
// than a point (the headless script's `moveto`).
struct PlatformQueries {
  // The screen rectangle of the active window's child with dialog id `id`; nullopt for none.
  std::function<std::optional<RECT>(WORD id)> activeChildRect;
};

// A request to the help engine for a help file the platform has found.
struct HelpRequest {
  enum class Action : BYTE {
    ShowTopic,  // show the topic of context number `context`
    Quit,       // the program no longer needs the help file
  };
  std::filesystem::path file;
  Action action;
  DWORD context = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The platform hands over its queries when it starts, before the first NextEvent.
  virtual void ConnectPlatform(PlatformQueries) {}

  virtual Surface& Screen() = 0;
  // Device pixels to a pixel of the platform's standard look, each way: 2 on a desktop scaled
  // for a dense screen, where the platform draws its fonts, frames and controls that much
  // larger, as a display driver of large fonts did. Hosts that do not follow a desktop's scale
  // keep 1.
  virtual int Scale() const { return 1; }
  // Milliseconds since the system started; wraps at 2^32.
  virtual DWORD Ticks() = 0;
  // The next input event; nullopt once the tick count reaches `deadline` and no event has come
  // (a deadline that has already come asks only for the events that are there). Without a
  // deadline it waits until an event comes.
  virtual std::optional<HostEvent> NextEvent(std::optional<DWORD> deadline) = 0;
  // The screen changed inside `changed`.
  virtual void Present(const RECT& changed) = 0;
  // The platform moved the cursor (SetCursorPos): move the host's pointer there.
  virtual void MoveCursor(POINT point) = 0;
  // Whether a cursor image shows at the current position.
  virtual void ShowPointer(bool visible) = 0;
  virtual void TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) = 0;
  // Shows or closes help: the desktop's viewer opens the file, or the request is kept. False
  // when no viewer could be started.
  virtual bool ShowHelp(const HelpRequest& request) = 0;
  // Sounds the display's bell (MessageBeep).
  virtual void Beep() = 0;
};

}  // namespace win16
