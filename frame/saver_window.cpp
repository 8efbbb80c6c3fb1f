#include "frame/saver_window.h"

#include <cstdlib>

#include "frame/frame_resources.h"
#include "frame/saver_procedures.h"
#include "frame/saver_texts.h"
#include "password/enter_password.h"

HWND SaverWindow;
WORD ReferenceTaken;
POINT ReferencePoint;
WORD ClosePending;
DWORD RetryPause;
DWORD RetryAllowedAt;

namespace {

constexpr UINT kSaverClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
// The greatest cursor travel, horizontal plus vertical, that keeps the show going.
constexpr SHORT kMovementAllowance = 3;

bool RegisterSaverClass(HINSTANCE instance) {
  WNDCLASS saverClass{};
  saverClass.style = kSaverClassStyle;
  saverClass.lpfnWndProc = &SCREENSAVERPROC;
  saverClass.hInstance = instance;
  saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(kSaverIconId));
  // With no class cursor, the SetCursor(0) in DefaultSaverProc keeps the pointer hidden.
  saverClass.hCursor = 0;
  saverClass.hbrBackground = GetStockObject(BLACK_BRUSH);
  saverClass.lpszClassName = kSaverClassName;
  return RegisterClass(&saverClass) != 0;
}

LRESULT ClosePath(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The password dialog pumps messages while it is open, so further input can arrive here; it is
  // dropped instead of opening a second dialog.
  if (ClosePending != 0) return 0;
  ClosePending = 1;
  if (ConfirmClose(SaverWindow) != 0) {
    // ClosePending stays 1 on this path, so input that comes in ahead of WM_CLOSE does not ask
    // again.
    PostMessage(window, WM_CLOSE, 0, 0);
  } else {
    ClosePending = 0;
    SetFocus(window);
    // The next move then takes a fresh reference; measured from the old one, it could bring the
    // dialog straight back.
    if (message == WM_MOUSEMOVE) ReferenceTaken = 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT MovementTest(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first call only notes the position, as a mouse move can arrive without anyone touching the
  // mouse.
  if (ReferenceTaken == 0) {
    GetCursorPos(&ReferencePoint);
    ReferenceTaken = 1;
    return DefWindowProc(window, message, wParam, lParam);
  }
  POINT position;
  // Asks for the position because activation messages come through here too, and their lParam
  // holds none.
  GetCursorPos(&position);
  auto distance = static_cast<SHORT>(std::abs(static_cast<SHORT>(position.x - ReferencePoint.x)) +
                                     std::abs(static_cast<SHORT>(position.y - ReferencePoint.y)));
  // Two pixels across and one down make 3 and the show goes on; two and two make 4 and lead to
  // ClosePath.
  if (distance <= kMovementAllowance) return DefWindowProc(window, message, wParam, lParam);
  return ClosePath(window, message, wParam, lParam);
}

// Moves the cursor one pixel up and one to the right, or to the left when the right is held
// back by the screen's corner.
void NudgeCursor() {
  POINT start;
  GetCursorPos(&start);
  SetCursorPos(start.x + 1, start.y + 1);
  POINT reached;
  GetCursorPos(&reached);
  // On a 640 x 480 screen, a start at 639,479 cannot move right or down, so the cursor ends at
  // 638,478.
  bool heldBack = reached.x != start.x + 1 && reached.y != start.y + 1;
  SetCursorPos(heldBack ? start.x - 1 : start.x + 1, start.y - 1);
}

// After each password dialog that did not unlock, the next one opens only after a pause that
// doubles up to half a minute: a program typing guesses gets no more than two a minute.
constexpr DWORD kFirstRetryPause = 1000;
constexpr DWORD kLongestRetryPause = 30000;

bool RetryPauseRuns() {
  return RetryPause != 0 && static_cast<LONG>(GetTickCount() - RetryAllowedAt) < 0;
}

void StartRetryPause() {
  RetryPause = RetryPause == 0 ? kFirstRetryPause : RetryPause * 2;
  if (RetryPause > kLongestRetryPause) RetryPause = kLongestRetryPause;
  RetryAllowedAt = GetTickCount() + RetryPause;
}

bool IsActivation(WPARAM wParam) {
  return wParam != 0;
}

}  // namespace

WORD InitSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int, LPSTR) {
  // A nonzero handle means another instance is already running, and this one ends without a
  // window.
  if (previousInstance != 0) return 0;
  if (!RegisterSaverClass(instance)) return 0;
  SaverWindow = CreateWindowEx(WS_EX_TOPMOST, kSaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                               instance, nullptr);
  return SaverWindow != 0 ? 1 : 0;
}

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      if (!IsActivation(wParam)) return MovementTest(window, message, wParam, lParam);
      break;
    case WM_SETCURSOR:
      SetCursor(0);
      break;
    case WM_NCACTIVATE:
      // Zero refuses the deactivation. During a close attempt it is let through, so that the
      // password dialog can become active.
      if (!IsActivation(wParam) && ClosePending == 0) return 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return ClosePath(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // ClosePath posts WM_CLOSE itself, so refusing SC_CLOSE here does not stop a confirmed
      // close.
      if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
      break;
    case WM_MOUSEMOVE:
      return MovementTest(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NudgeCursor();
      return ClosePath(window, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

WORD ConfirmClose(HWND window) {
  auto instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
  if (GetPrivateProfileInt(SaverNameBuffer, ProtectionFlagKey, 0, SettingsFileName) == 0) {
    return 1;
  }
  // Input during the pause asks nothing: the close is refused as when no dialog can be had.
  if (RetryPauseRuns()) return 0;
  DLGPROC procedure = MakeProcInstanceOf(&EnterPasswordDialogProc, instance);
  if (procedure == nullptr) return 0;
  int result = DialogBox(instance, MAKEINTRESOURCE(kEnterPasswordTemplate), window, procedure);
  FreeProcInstanceOf(procedure);
  // -1: the dialog could not be made, so nobody was asked. A lock that opened then would be
  // no lock: the close is refused, and the next input asks again.
  if (result == -1) return 0;
  // A wrong password and Cancel end the dialog alike, with 0: both start the pause.
  if (result == 0) StartRetryPause();
  return static_cast<WORD>(result);
}
