// Running a dialog modally: the owner disabled, WM_INITDIALOG and the first focus, the nested
// message loop with its message filter, and the end that EndDialog asks for.
#include <utility>

#include "kernel/resource_lookup.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/dialog_window.h"
#include "user/message_loop.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

bool StillRunning(HWND dialog) {
  const DialogWindow* record = FindControl<DialogWindow>(dialog);
  return record != nullptr && !record->ended;
}

void Initialize(HWND dialog) {
  const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  const bool wantsFocus = SendMessage(dialog, WM_INITDIALOG, first, 0) != 0;
  if (wantsFocus && first != 0 && IsWindow(first)) DialogSetFocus(first);
}

void RunLoop(HWND dialog, int filterCode) {
  while (StillRunning(dialog)) {
    MSG message;
    if (!GetMessageFiltered(&message, filterCode)) {
      // The program is asked to end: the dialog ends too, and the program's own loop sees it.
      PostQuitMessage(message.wParam);
      return;
    }
    if (!IsDialogMessage(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
}

}  // namespace

void DialogSetFocus(HWND control) {
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
  SetFocus(control);
}

int RunModalDialog(HWND dialog, HWND owner, int filterCode) {
  if (owner != 0 && IsWindowEnabled(owner)) {
    // Disabling the owner takes the focus from its control, which it gets back at the end.
    SaveDialogFocus(owner);
    if (DialogWindow* record = FindControl<DialogWindow>(dialog)) record->ownerToEnable = owner;
    EnableWindow(owner, FALSE);
  }
  Initialize(dialog);
  // A modal dialog shows whether or not its template says visible.
  if (StillRunning(dialog) && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  // The dialog puts the focus on one of its controls when it gets it itself.
  if (StillRunning(dialog) && !IsChild(dialog, GetFocus())) SetFocus(dialog);
  RunLoop(dialog, filterCode);

  // A dialog destroyed without EndDialog, or ended by the quit message, chose nothing.
  int result = 0;
  HWND ownerToEnable = 0;
  if (DialogWindow* record = FindControl<DialogWindow>(dialog)) {
    result = record->ended ? record->result : 0;
    ownerToEnable = std::exchange(record->ownerToEnable, 0);
  }
  if (ownerToEnable != 0) EnableWindow(ownerToEnable, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner != 0 && IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

}  // namespace win16

using namespace win16;

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(instance, templateName);
  if (dialogTemplate == nullptr) return -1;
  owner = owner != 0 ? TopLevelAncestor(owner) : 0;
  const HWND dialog = CreateDialogFromTemplate(instance, *dialogTemplate, owner, procedure);
  if (dialog == 0) return -1;
  return RunModalDialog(dialog, owner, MSGF_DIALOGBOX);
}

void EndDialog(HWND dialog, int result) {
  DialogWindow* record = FindControl<DialogWindow>(dialog);
  if (record == nullptr) return;
  record->ended = true;
  record->result = result;
  // The owner comes back before the dialog goes, so that the activation can return to it.
  const HWND owner = std::exchange(record->ownerToEnable, 0);
  if (owner != 0) EnableWindow(owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
}
