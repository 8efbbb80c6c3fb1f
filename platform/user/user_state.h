// USER's share of the platform state: window classes and windows, the message queue, timers,
// the message-filter chain, input, the cursor, focus and activation.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/handles.h"
#include "user/atom_table.h"
#include "user/param_pointers.h"
#include "user/rect_region.h"
#include "user/system_menu.h"
#include "win16/user.h"

namespace win16 {

struct WindowClass {
  ATOM atom = 0;
  std::string name;
  HINSTANCE instance = 0;  // 0 for the platform's own classes, which every program may use
  UINT style = 0;
  WNDPROC procedure = nullptr;
  std::vector<BYTE> classExtra;
  int windowExtraBytes = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;  // a brush, or a system colour index + 1
};

// What a control or the dialog manager keeps with one of its windows; each derives its own.
struct ControlState {
  virtual ~ControlState() = default;
};

struct Window {
  HWND handle = 0;
  const WindowClass* windowClass = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = 0;  // child windows only; top-level windows have the desktop above them
  HWND owner = 0;   // top-level windows only: the window this one stays above
  WORD id = 0;      // child windows: the control id given in the menu argument
  HINSTANCE instance = 0;
  std::string title;
  // In the parent's client coordinates; screen coordinates for top-level windows.
  RECT rect{};
  RECT client{};
  WNDPROC procedure = nullptr;
  std::vector<BYTE> extra;     // the class's window extra bytes
  std::vector<HWND> children;  // z-order, topmost first: creation order
  // What needs painting, in client coordinates (parts outside the client area are the frame).
  RectRegion update;
  bool eraseNeeded = false;
  bool activeLook = false;  // the caption is drawn in the active colours
  bool destroying = false;
  std::unique_ptr<ControlState> control;

  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

enum class Delivery : BYTE { Sent, Posted };

// Sees every call of a window procedure that the platform makes; tests record traffic with it.
using MessageObserver = std::function<void(HWND, UINT message, WPARAM, LPARAM, Delivery delivery)>;

struct Timer {
  HWND window = 0;
  UINT id = 0;
  UINT interval = 0;
  DWORD due = 0;       // tick count of the next expiry
  bool ready = false;  // expired and not yet delivered: one WM_TIMER at most per timer
  TIMERPROC procedure = nullptr;
};

// Input the host gave that has not yet become a message: messages are made when they are taken,
// so that focus, capture and the window under the cursor are those of that moment.
struct PendingInput {
  enum class Kind : BYTE { Key, Char, MouseMove, Button };
  Kind kind = Kind::Key;
  bool down = false;  // keys and buttons
  WORD virtualKey = 0;
  WORD repeat = 1;
  BYTE character = 0;
  bool characterRefused = false;  // a key down that typed what the character set lacks
  MouseButton button = MouseButton::Left;
  POINT point{};  // mouse: screen coordinates
  DWORD time = 0;
};

struct Cursor {
  LPCSTR name;  // the stock id (IDC_ARROW, IDC_IBEAM)
};

// An icon LoadIcon made, kept so that loading it again gives the same handle.
struct LoadedIcon {
  HINSTANCE instance;  // 0 for the platform's own icons
  std::string name;    // "#id" for an integer id
  HICON icon;
};

struct ClickRecord {
  HWND window = 0;
  MouseButton button = MouseButton::Left;
  POINT point{};
  DWORD time = 0;
  bool valid = false;
};

// An input message made from the host's input, with the character a key press types (0 for
// none), which TranslateMessage turns into WM_CHAR.
struct InputMessage {
  MSG message{};
  BYTE character = 0;
  bool characterRefused = false;
};

struct UserState {
  UserState();
  ~UserState();
  UserState(const UserState&) = delete;
  UserState& operator=(const UserState&) = delete;

  AtomTable atoms;  // class names and registered messages share one table, as on the platform
  std::vector<std::unique_ptr<WindowClass>> classes;

  HandleTable<Window> windows;
  HWND desktop = 0;
  // The desktop not painted yet: its first paint waits until it is needed (PaintPendingDesktop).
  RectRegion desktopUnpainted;
  std::vector<HWND> topLevel;  // z-order, topmost first

  std::deque<MSG> posted;
  std::optional<WPARAM> quitCode;
  // The signal that asked the program to end (HostEvent::Terminate), 0 when none did.
  int terminatingSignal = 0;
  std::deque<PendingInput> input;
  std::vector<Timer> timers;
  UINT nextWindowlessTimerId = 1;
  std::vector<HOOKPROC> messageFilters;  // the chain's head last
  std::vector<HOOKPROC> runningFilters;  // the filters now called, innermost last
  ParamPointers params;
  std::vector<std::pair<int, MessageObserver>> observers;
  int nextObserverId = 1;

  DWORD messageTime = 0;
  POINT messagePos{};  // the cursor's screen position with the message last taken
  std::optional<InputMessage> madeInput;    // made but not yet taken (a peek left it)
  std::optional<InputMessage> lastKeyDown;  // the key-down last taken
  std::array<BYTE, 256> keyState{};         // 0x80 down, 0x01 toggled
  POINT cursorPos{};
  ClickRecord lastClick;
  HWND cursorWindow = 0;           // the window last asked for the cursor's shape
  bool cursorWindowStale = false;  // windows changed since: ask again

  HandleTable<Cursor> cursors;
  HandleTable<SystemMenu> systemMenus;
  HCURSOR arrowCursor = 0;
  HCURSOR ibeamCursor = 0;
  HCURSOR cursor = 0;
  int cursorDisplayCount = 0;
  bool pointerShown = true;
  std::vector<LoadedIcon> loadedIcons;

  HWND focus = 0;
  HWND active = 0;
  HWND lastActive = 0;  // the window to give the activation back to when the program gets it
  HWND capture = 0;
  bool programActive = false;

  std::array<HBRUSH, COLOR_BTNHIGHLIGHT + 1> systemColorBrushes{};
  std::vector<TopLevelWindow> reportedTopLevel;
};

inline UserState& User() {
  return *Ctx().user;
}

// The window behind a handle the program hands in, or null for a stale handle or one of another
// kind. Never hold the pointer across a call that can run a window procedure: the procedure may
// destroy the window.
Window* LookUpWindow(HWND handle);

// The window behind a handle from USER's own lists (the window tree, the top-level order), which
// is live: that is verified.
Window& LiveWindow(HWND handle);

}  // namespace win16
