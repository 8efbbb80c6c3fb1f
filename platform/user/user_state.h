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
  enum class Kind : BYTE { Key, Char, MouseMove, Button } kind;
  UINT message = 0;  // keys: WM_KEYDOWN / WM_KEYUP (the system forms are chosen on delivery)
  WORD virtualKey = 0;
  WORD repeat = 1;
  BYTE character = 0;
  bool wasDown = false;  // keys: the key's state before this event
  bool down = false;     // buttons
  BYTE button = 0;       // MouseButton
  POINT point{};
  DWORD time = 0;
};

struct Cursor {
  LPCSTR name;  // the stock id (IDC_ARROW, IDC_IBEAM)
};

struct ClickRecord {
  HWND window = 0;
  BYTE button = 0;
  POINT point{};
  DWORD time = 0;
  bool valid = false;
};

// The key-down last taken from the queue and the character its press types, so that
// TranslateMessage can make WM_CHAR from it.
struct TranslatableKey {
  MSG message{};
  BYTE character = 0;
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
  std::vector<HWND> topLevel;  // z-order, topmost first

  std::deque<MSG> posted;
  std::optional<WPARAM> quitCode;
  std::deque<PendingInput> input;
  std::vector<Timer> timers;
  UINT nextWindowlessTimerId = 1;
  std::vector<HOOKPROC> messageFilters;  // the chain's head last
  ParamPointers params;
  std::vector<std::pair<int, MessageObserver>> observers;
  int nextObserverId = 1;

  DWORD messageTime = 0;
  std::optional<TranslatableKey> lastKeyDown;
  std::array<BYTE, 256> keyState{};  // 0x80 down, 0x01 toggled
  POINT cursorPos{};
  ClickRecord lastClick;

  HandleTable<Cursor> cursors;
  HCURSOR arrowCursor = 0;
  HCURSOR ibeamCursor = 0;
  HCURSOR cursor = 0;
  int cursorDisplayCount = 0;
  bool pointerShown = true;
  std::vector<std::pair<std::pair<HINSTANCE, WORD>, HICON>> loadedIcons;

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

// The window behind `handle`, or null for a stale handle or one of another kind. Never hold the
// pointer across a call that can run a window procedure: the procedure may destroy the window.
Window* LookUpWindow(HWND handle);

}  // namespace win16
