// The full-screen saver window and its dismissal rules: what ends the show, what the window
// refuses, and the lock check asked before it closes.
#pragma once

#include "win16/windows.h"

extern HWND SaverWindow;
extern WORD ReferenceTaken;
extern POINT ReferencePoint;
extern WORD ClosePending;
// The pause before the next password dialog (0 before the first refusal) and the tick count at
// which it ends.
extern DWORD RetryPause;
extern DWORD RetryAllowedAt;

constexpr WORD kSaverIconId = 100;
constexpr LPCSTR kSaverClassName = "WindowsScreenSaverClass";

WORD InitSaverWindow(HINSTANCE instance, HINSTANCE previousInstance, int showState,
                     LPSTR commandLine);
LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WORD ConfirmClose(HWND window);
