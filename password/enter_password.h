// The enter-password dialog that the lock check runs before the saver closes, and the
// wrong-password notice it shows over itself.
#pragma once

#include "win16/windows.h"

constexpr int kPasswordEditId = 107;
constexpr int kPasswordIconId = 108;
// The edit field takes at most this many characters.
constexpr int kPasswordLength = 20;

extern WORD WrongPasswordShowing;
extern WORD WrongPasswordDismissed;
extern DLGPROC WrongPasswordInstance;

BOOL EnterPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WrongPasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
