// The change-password dialog that a configuration dialog offers: it sets, changes or clears
// the screen-saver password, and offers help on its Help button and on the help message.
#pragma once

#include "password/enter_password.h"
#include "win16/windows.h"

// Control ids of the dialog's template.
constexpr int kOldPasswordLabelId = 100;
constexpr int kNewPasswordLabelId = 101;
constexpr int kRetypePasswordLabelId = 102;
constexpr int kOldPasswordFieldId = 104;
constexpr int kNewPasswordFieldId = 105;
constexpr int kRetypePasswordFieldId = 106;
constexpr int kHelpButtonId = 109;
// The help topic of the dialog, by context number.
constexpr DWORD kChangePasswordHelpContext = 9000;

// Looked up once when the dialog opens and used by every later message.
extern HWND OldPasswordField;
extern HWND NewPasswordField;
extern HWND RetypePasswordField;
extern HWND OkButton;
extern HWND OldPasswordLabel;
extern HWND NewPasswordLabel;
extern HWND RetypePasswordLabel;
// The encoded password as it was stored when the dialog opened; empty when none was.
extern char StoredPassword[kPasswordLength + 1];
// The help engine's answer to the latest help request: non-zero when help started.
extern WORD HelpStarted;

BOOL ChangePasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
