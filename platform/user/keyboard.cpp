/*
 * Keeps the held and toggled state of the keys and builds keyboard messages from pending input.
 * MakeKeyMessage updates that state as each key is taken from the queue, so GetKeyState agrees
 * with the messages made so far and not with keys still waiting. The character belonging to a key
 * press travels beside its message, and TranslateMessage posts it once the program hands that same
 * message back.
 */
#include "user/keyboard.h"

namespace win16 {
namespace {

constexpr BYTE kHeld = 0x80;
constexpr BYTE kToggled = 0x01;

constexpr LPARAM kPreviouslyDown = 1 << 30;
constexpr LPARAM kReleased = static_cast<LPARAM>(0x80000000u);

// With Alt held (and not Ctrl, which makes Alt+Ctrl an ordinary chord), or with no window holding
// the focus, keys come as their system forms.
bool SystemForm(bool altHeld) {
  return (altHeld && !KeyHeld(VK_CONTROL)) || User().focus == 0;
}

// The focus window comes first, then the active one; 0 means the input has nowhere to go and is
// dropped.
HWND KeyboardTarget() {
  UserState& user = User();
  if (LookUpWindow(user.focus) != nullptr) return user.focus;
  return LookUpWindow(user.active) != nullptr ? user.active : 0;
}

bool MakeCharMessage(const PendingInput& input, InputMessage* made) {
  const HWND target = KeyboardTarget();
  if (target == 0) return false;
  const bool altHeld = KeyHeld(VK_MENU);
  const UINT message = SystemForm(altHeld) ? WM_SYSCHAR : WM_CHAR;
  made->message = MSG{target,     message,    input.character, altHeld ? 1 | kKeyContextAlt : 1,
                      input.time, input.point};
  made->character = 0;
  return true;
}

}  // namespace

bool KeyHeld(WORD virtualKey) {
  return (User().keyState[virtualKey & 0xFF] & kHeld) != 0;
}

// The toggle flips only when the key goes from up to down, so auto-repeat leaves it alone. From
// 0x00, a press gives 0x81, release 0x01, and the next press 0x80.
void SetKeyHeld(WORD virtualKey, bool held) {
  BYTE& state = User().keyState[virtualKey & 0xFF];
  if (held && !(state & kHeld)) state ^= kToggled;
  state = held ? (state | kHeld) : (state & ~kHeld);
}

bool MakeKeyMessage(const PendingInput& input, InputMessage* made) {
  if (input.kind == PendingInput::Kind::Char) return MakeCharMessage(input, made);
  // Read before the state changes, so that a repeated press can be told from a first one.
  const bool wasDown = KeyHeld(input.virtualKey);
  // Alt counts as held for its own press and its own release.
  if (input.down) SetKeyHeld(input.virtualKey, true);
  const bool altHeld = KeyHeld(VK_MENU);
  if (!input.down) SetKeyHeld(input.virtualKey, false);

  const HWND target = KeyboardTarget();
  // The key state is already updated here, so it stays right even when no window takes the
  // message.
  if (target == 0) return false;
  const bool system = SystemForm(altHeld);
  UINT message =
      input.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = input.repeat;
  if (altHeld) lParam |= kKeyContextAlt;
  // A release always reports the key as down before it, whatever the recorded state was.
  if (wasDown || !input.down) lParam |= kPreviouslyDown;
  if (!input.down) lParam |= kReleased;
  made->message = MSG{target, message, input.virtualKey, lParam, input.time, input.point};
  made->character = input.down ? input.character : 0;
  made->characterRefused = input.down && input.characterRefused;
  return true;
}

// Answers only for the last key press taken from the queue, and only if window, key and flags all
// match it.
bool KeyDownRefusedCharacter(HWND window, WPARAM virtualKey, LPARAM lParam) {
  const std::optional<InputMessage>& last = User().lastKeyDown;
  return last && last->characterRefused && last->message.hwnd == window &&
         last->message.wParam == virtualKey && last->message.lParam == lParam;
}

}  // namespace win16

using namespace win16;

int GetKeyState(int virtualKey) {
  // A key both held and toggled gives 0xFF81, which is -127.
  const BYTE state = User().keyState[virtualKey & 0xFF];
  // Negative while held, as a 16-bit result; the low bit says the key is toggled.
  return static_cast<SHORT>(((state & kHeld) ? 0xFF80 : 0) | (state & kToggled));
}

BOOL TranslateMessage(const MSG* message) {
  const std::optional<InputMessage>& last = User().lastKeyDown;
  if (message == nullptr || !last || last->character == 0) return FALSE;
  const MSG& key = last->message;
  // The time is compared too, so an older press of the same key does not produce the character of
  // the latest one.
  if (message->hwnd != key.hwnd || message->message != key.message ||
      message->wParam != key.wParam || message->lParam != key.lParam || message->time != key.time) {
    return FALSE;
  }
  const UINT character = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  return PostMessage(message->hwnd, character, last->character, message->lParam);
}
