// What the controls and the dialog manager say to each other: notifications to the parent and
// the class procedures the dialog manager registers.
#pragma once

#include "win16/user.h"

namespace win16 {

// WM_COMMAND(id, MAKELPARAM(control, code)) to the control's parent.
void NotifyParent(HWND control, WORD code);

// The focus moved to `focus` inside `dialog`: a focused push button shows the default frame,
// and without one the dialog's default button has it back.
void DefaultFrameFollowsFocus(HWND dialog, HWND focus);

// Registers the classes "static", "edit", "button" and the dialog class for every program; done
// once when the platform starts.
void RegisterDialogManagerClasses();

// The dialog class: the class templates name when they name none.
constexpr const char* kDialogClassName = "#32770";

// The class procedures of the platform's controls and dialogs.
LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog class procedure is DefDlgProc.

}  // namespace win16
