/*
 * Asks for the password and ends with 1 when its encoded form matches the stored one, otherwise
 * with 0. A wrong entry opens a nested notice and then ends the password dialog too, so each
 * opening allows one try. Both dialog procedures hold on to the activation and claim the system
 * commands that switch tasks; WrongPasswordShowing and WrongPasswordDismissed tell them when to
 * let an activation change through.
 */
#include "password/enter_password.h"

#include "frame/frame_resources.h"
#include "password/password_encoding.h"
#include "show/saver_strings.h"

WORD WrongPasswordShowing;
WORD WrongPasswordDismissed;
DLGPROC WrongPasswordInstance;

namespace {

constexpr int kPasswordBufferSize = kPasswordLength + 1;

void ShowSystemIcon(HWND dialog, LPCSTR icon) {
  SendDlgItemMessage(dialog, kPasswordIconId, STM_SETICON, LoadIcon(0, icon), 0);
}

// Each halving is a signed 16-bit division that rounds toward zero.
void CentreOnScreen(HWND dialog) {
  RECT rect;
  GetWindowRect(dialog, &rect);
  // Left minus right is the negative width: on a screen 640 wide, a dialog 201 wide gets 320 +
  // (-201 / 2) = 320 - 100 = 220.
  auto x = static_cast<SHORT>(GetSystemMetrics(SM_CXSCREEN) / 2 + (rect.left - rect.right) / 2);
  auto y = static_cast<SHORT>(GetSystemMetrics(SM_CYSCREEN) / 2 + (rect.top - rect.bottom) / 2);
  MoveWindow(dialog, x, y, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

void InitEnterPassword(HWND dialog) {
  ShowSystemIcon(dialog, IDI_EXCLAMATION);
  SetWindowText(dialog, DialogCaptionBuffer);
  CentreOnScreen(dialog);
  PostMessage(GetDlgItem(dialog, kPasswordEditId), EM_LIMITTEXT, kPasswordLength, 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
}

// Passing TRUE drops the window's altered copy of the system menu, and with it the greyed Close
// item from InitEnterPassword.
void EndWithRevertedMenu(HWND dialog, int result) {
  GetSystemMenu(dialog, TRUE);
  EndDialog(dialog, result);
}

void ShowWrongPasswordNotice(HWND dialog) {
  auto instance = static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE));
  // Set before the notice opens, because opening it deactivates the password dialog, which
  // EnterPasswordDialogProc would otherwise refuse.
  WrongPasswordShowing = 1;
  WrongPasswordInstance = MakeProcInstanceOf(&WrongPasswordDialogProc, instance);
  if (WrongPasswordInstance != nullptr) {
    DialogBox(instance, MAKEINTRESOURCE(kWrongPasswordTemplate), dialog, WrongPasswordInstance);
    // The notice is modal and is called through this instance until DialogBox returns, so it
    // cannot be freed sooner.
    FreeProcInstanceOf(WrongPasswordInstance);
  }
  WrongPasswordShowing = 0;
}

BOOL CheckPassword(HWND dialog) {
  char typed[kPasswordBufferSize];
  char stored[kPasswordBufferSize];
  GetDlgItemText(dialog, kPasswordEditId, typed, kPasswordBufferSize);
  GetPrivateProfileString(SettingsSection, PasswordKey, "", stored, kPasswordBufferSize,
                          SettingsFileName);
  EncodePassword(typed);
  if (lstrcmpi(stored, typed) == 0) {
    EndDialog(dialog, 1);
    return 1;
  }
  ShowWrongPasswordNotice(dialog);
  EndWithRevertedMenu(dialog, 0);
  return 0;
}

// A non-zero answer tells the dialog manager that the command is dealt with, so its default
// handling is skipped. The window handle serves as such a value.
BOOL EnterPasswordSystemCommand(HWND dialog, WPARAM command) {
  switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      return WrongPasswordShowing == 0 ? static_cast<BOOL>(dialog) : 0;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

BOOL EnterPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    // In all three messages a zero wParam means that the activation is being lost.
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // The dialog keeps the activation, except for its own notice.
      return wParam == 0 && WrongPasswordShowing == 0 ? 1 : 0;
    case WM_INITDIALOG:
      InitEnterPassword(dialog);
      return 1;
    case WM_COMMAND:
      if (wParam == IDOK) return CheckPassword(dialog);
      if (wParam == IDCANCEL) EndWithRevertedMenu(dialog, 0);
      return 0;
    case WM_SYSCOMMAND:
      return EnterPasswordSystemCommand(dialog, wParam);
    default:
      return 0;
  }
}

BOOL WrongPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_NCACTIVATE:
      return wParam == 0 && WrongPasswordDismissed == 0 ? 1 : 0;
    case WM_INITDIALOG:
      // The flag is still 1 after an earlier notice, and would let this one lose its activation
      // before it is answered.
      WrongPasswordDismissed = 0;
      ShowSystemIcon(dialog, IDI_HAND);
      ShowWindow(dialog, SW_SHOWNORMAL);
      SetWindowText(dialog, DialogCaptionBuffer);
      return 1;
    case WM_COMMAND:
      // Any command dismisses the notice, whatever its id. The flag goes up before EndDialog so
      // that the deactivation that follows is not refused.
      WrongPasswordDismissed = 1;
      EndDialog(dialog, 1);
      return 1;
    case WM_SYSCOMMAND:
      if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW) return static_cast<BOOL>(dialog);
      return wParam == SC_TASKLIST || wParam == SC_HOTKEY ? 1 : 0;
    default:
      return 0;
  }
}
