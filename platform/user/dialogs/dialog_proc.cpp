// The dialog class procedure: the dialog's own procedure first, then what the dialog manager
// does with a message the procedure leaves to it.
#include "user/control_paint.h"
#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/dialog_window.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

// For most messages a procedure that handles one puts its result in DWL_MSGRESULT; for these
// the value it returns is the result itself.
bool ReturnsItsOwnResult(UINT message) {
  return message == WM_CTLCOLOR || message == WM_INITDIALOG;
}

bool IsPushButton(HWND window) {
  return (SendMessage(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
         0;
}

LRESULT EraseBackground(HWND dialog, HDC dc) {
  auto brush =
      static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
  if (brush == 0) brush = DefaultControlColors(dc, CTLCOLOR_DLG);
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, brush);
  return 1;
}

// Close from the frame or the system menu means Cancel, unless Cancel is there and disabled.
void CloseAsCancel(HWND dialog) {
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel != 0 && !IsWindowEnabled(cancel)) return;
  PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

bool Usable(HWND dialog, HWND control) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  return control != 0 && IsChild(dialog, control) && (style & WS_VISIBLE) != 0 &&
         (style & WS_DISABLED) == 0;
}

// The dialog itself has the focus, or has just been activated: the focus goes back to the
// control that last had it, its selection as it was, or else to the first tab stop.
void RestoreFocus(HWND dialog, const DialogWindow& record) {
  if (IsChild(dialog, GetFocus())) return;
  if (Usable(dialog, record.savedFocus)) {
    SetFocus(record.savedFocus);
    return;
  }
  const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  if (first != 0) DialogSetFocus(first);
}

void OnActivate(HWND dialog, const DialogWindow& record, WPARAM state) {
  if (state == WA_INACTIVE) {
    SaveDialogFocus(dialog);
    return;
  }
  // Activated while still hidden, by a focus set during WM_INITDIALOG: that focus is on its way.
  if (!IsWindowVisible(dialog)) return;
  RestoreFocus(dialog, record);
}

LRESULT SetDefaultId(HWND dialog, DialogWindow& record, WPARAM id) {
  record.defaultId = id;
  DefaultFrameFollowsFocus(dialog, GetFocus());
  return TRUE;
}

// WM_NEXTDLGCTL: a non-zero low word of the long parameter names the control in the word
// parameter; otherwise the word parameter says next (0) or previous.
void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                               : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
  if (Usable(dialog, target)) DialogSetFocus(target);
}

LRESULT DefaultHandling(HWND dialog, DialogWindow& record, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return EraseBackground(dialog, wParam);
    case WM_CTLCOLOR:
      return DefaultControlColors(wParam, HIWORD(lParam));
    case WM_CLOSE:
      CloseAsCancel(dialog);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, record);
      return 0;
    case WM_ACTIVATE:
      OnActivate(dialog, record, wParam);
      return 0;
    case DM_GETDEFID:
      return record.defaultId != 0 ? MAKELONG(record.defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      return SetDefaultId(dialog, record, wParam);
    case WM_NEXTDLGCTL:
      NextControl(dialog, wParam, lParam);
      return 0;
    case WM_SETFONT:
      record.font = wParam;
      return 0;
    case WM_GETFONT:
      return record.font;
    case WM_NCDESTROY:
      if (record.ownsFont) DeleteObject(record.font);
      record.ownsFont = false;
      return DefWindowProc(dialog, message, wParam, lParam);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

void SaveDialogFocus(HWND dialog) {
  DialogWindow* record = FindControl<DialogWindow>(dialog);
  if (record != nullptr && IsChild(dialog, GetFocus())) record->savedFocus = GetFocus();
}

void DefaultFrameFollowsFocus(HWND dialog, HWND focus) {
  const DialogWindow* record = FindControl<DialogWindow>(dialog);
  if (record == nullptr) return;
  const WORD defaultId = record->defaultId;
  const HWND focusedButton = IsChild(dialog, focus) && IsPushButton(focus) ? focus : 0;
  for (HWND child : ChildWindows(dialog)) {
    if (!IsPushButton(child)) continue;
    const bool framed = focusedButton != 0 ? child == focusedButton
                                           : GetDlgCtrlID(child) == defaultId && defaultId != 0;
    const bool isFramed = (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    if (framed != isFramed) {
      SendMessage(child, BM_SETSTYLE, framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  }
}

}  // namespace win16

using namespace win16;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) AttachControl(dialog, std::make_unique<DialogWindow>());
  DialogWindow* record = FindControl<DialogWindow>(dialog);
  if (record == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  if (record->procedure != nullptr) {
    const DLGPROC procedure = record->procedure;
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    const BOOL handled = procedure(dialog, message, wParam, lParam);
    if (handled != 0) {
      if (ReturnsItsOwnResult(message)) return static_cast<WORD>(handled);
      return GetWindowLong(dialog, DWL_MSGRESULT);
    }
    // The procedure may have destroyed its dialog.
    record = FindControl<DialogWindow>(dialog);
    if (record == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  }
  return DefaultHandling(dialog, *record, message, wParam, lParam);
}
