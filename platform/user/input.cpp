/*
 * Turns host events into a queue of pending input and hands that out as messages one at a time.
 * AcceptHostEvent fills the queue with keys, characters, buttons and moves, and acts directly on
 * activation, closing and termination. TakeInputMessage converts the oldest entry only when a
 * message is asked for, and holds the result in `madeInput` until a caller removes it. Conversion
 * can change the key state, so an entry must be converted just once and in order.
 */
#include "user/input.h"

#include <algorithm>

#include "user/activation.h"
#include "user/keyboard.h"
#include "user/mouse.h"
#include "user/user_state.h"
#include "user/visible_region.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

// Buttons, keys and characters get the cursor position of their arrival, so later moves do not
// shift a click that is still waiting.
void Queue(PendingInput input) {
  input.time = Ctx().host->Ticks();
  if (input.kind != PendingInput::Kind::MouseMove) input.point = User().cursorPos;
  User().input.push_back(input);
}

// False means the input yields no message; the caller then drops it and goes on to the next.
bool MakeMessage(const PendingInput& input, InputMessage* made) {
  switch (input.kind) {
    case PendingInput::Kind::Key:
    case PendingInput::Kind::Char:
      return MakeKeyMessage(input, made);
    case PendingInput::Kind::MouseMove:
    case PendingInput::Kind::Button:
      return MakeMouseMessage(input, made);
  }
  return false;
}

// The host asks the program to end: every top-level window is destroyed, so that each releases
// what it holds (a modal loop ends with its dialog), and the program's loop gets WM_QUIT.
void Terminate(int signal) {
  if (signal != 0) User().terminatingSignal = signal;
  for (HWND window : TopLevelWindows()) {
    // Destroying one window can take others in the list with it, so each is checked again first.
    if (IsWindow(window)) DestroyWindow(window);
  }
  if (!User().quitCode) PostQuitMessage(0);
}

}  // namespace

POINT HeldToScreen(int x, int y) {
  const RECT screen = ScreenBounds();
  // The right and bottom edges lie outside the screen: at 640 wide, x is held to 0 through 639.
  return POINT{static_cast<SHORT>(std::clamp(x, 0, screen.right - 1)),
               static_cast<SHORT>(std::clamp(y, 0, screen.bottom - 1))};
}

void QueueMouseMove(POINT point) {
  std::deque<PendingInput>& input = User().input;
  // Moves not yet taken merge: the program sees where the cursor is, not every step.
  if (!input.empty() && input.back().kind == PendingInput::Kind::MouseMove) {
    // Only the newest entry is merged into, so a move before a click and one after it keep their
    // order.
    input.back().point = point;
    input.back().time = Ctx().host->Ticks();
    return;
  }
  Queue(PendingInput{.kind = PendingInput::Kind::MouseMove, .point = point});
}

void AcceptHostEvent(const HostEvent& event) {
  using Type = HostEvent::Type;
  using Kind = PendingInput::Kind;
  switch (event.type) {
    case Type::KeyDown:
      Queue({.kind = Kind::Key,
             .down = true,
             .virtualKey = event.virtualKey,
             .repeat = std::max<WORD>(event.repeat, 1),
             .character = event.character,
             .characterRefused = event.characterRefused});
      break;
    case Type::KeyUp:
      Queue({.kind = Kind::Key, .down = false, .virtualKey = event.virtualKey});
      break;
    case Type::Char:
      Queue({.kind = Kind::Char, .character = event.character});
      break;
    case Type::MouseMove: {
      const POINT point = HeldToScreen(event.point.x, event.point.y);
      if (point.x == User().cursorPos.x && point.y == User().cursorPos.y) break;
      User().cursorPos = point;
      QueueMouseMove(point);
      break;
    }
    case Type::ButtonDown:
    case Type::ButtonUp:
      Queue({.kind = Kind::Button, .down = event.type == Type::ButtonDown, .button = event.button});
      break;
    case Type::Activate:
      ProgramActivated();
      break;
    case Type::Deactivate:
      ProgramDeactivated();
      break;
    case Type::Close:
      // Posted and not sent, so the program meets the request in its own message loop.
      if (IsWindow(event.window)) PostMessage(event.window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Type::Terminate:
      Terminate(event.signal);
      break;
  }
}

int TerminatingSignal() {
  return User().terminatingSignal;
}

bool TakeInputMessage(MSG* message, const MessageFilter& filter, Removal removal) {
  UserState& user = User();
  // Converts nothing while an earlier message is still held, and skips entries that yield none.
  while (!user.madeInput && !user.input.empty()) {
    const PendingInput next = user.input.front();
    user.input.pop_front();
    InputMessage made;
    if (MakeMessage(next, &made)) user.madeInput = made;
  }
  if (!user.madeInput) return false;
  const MSG& made = user.madeInput->message;
  // A refused message stays held, and the input behind it waits, so a narrow filter cannot reorder
  // input.
  if (!filter.Accepts(made.hwnd, made.message)) return false;
  *message = made;
  // A message that is only peeked at stays for the next call. A key press is remembered on
  // removal, for TranslateMessage to match; `made` refers into `madeInput`, so the reset comes
  // last.
  if (removal == Removal::Remove) {
    if (made.message == WM_KEYDOWN || made.message == WM_SYSKEYDOWN)
      user.lastKeyDown = user.madeInput;
    user.madeInput.reset();
  }
  return true;
}

}  // namespace win16
