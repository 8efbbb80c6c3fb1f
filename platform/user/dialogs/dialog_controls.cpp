/*
 * Registers the window classes that dialogs are made of, each tied to its window procedure, and
 * carries control notifications to the parent. Creating a dialog or one of these controls by class
 * name relies on the registration having run first.
 */
#include "user/dialogs/dialog_controls.h"

#include "user/window_class.h"

namespace win16 {
namespace {

// Room for the dialog's message result, as DWL_MSGRESULT addresses it.
constexpr int kDialogWindowExtra = 30;

void RegisterPlatformClass(LPCSTR name, WNDPROC procedure, UINT style, LPCSTR cursor,
                           int windowExtra) {
  WNDCLASS windowClass{};
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = windowExtra;
  windowClass.hCursor = LoadCursor(0, cursor);
  windowClass.lpszClassName = name;
  RegisterSystemClass(windowClass);
}

}  // namespace

void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  // Sent, not posted: the parent has dealt with the notification by the time this returns, and may
  // have destroyed the control meanwhile.
  SendMessage(parent, WM_COMMAND, GetDlgCtrlID(control), MAKELPARAM(control, code));
}

void RegisterDialogManagerClasses() {
  RegisterPlatformClass("static", StaticWindowProc, 0, IDC_ARROW, 0);
  RegisterPlatformClass("edit", EditWindowProc, CS_DBLCLKS, IDC_IBEAM, 0);
  RegisterPlatformClass("button", ButtonWindowProc, CS_DBLCLKS, IDC_ARROW, 0);
  RegisterPlatformClass(kDialogClassName, DefDlgProc, CS_SAVEBITS, IDC_ARROW, kDialogWindowExtra);
}

}  // namespace win16
