/*
 * Runs the delay dialog: opening it loads the stored delay into the edit field, OK saves the field
 * and ends with 1, and Cancel ends with 0 without saving.
 */
#include "show/configure_dialog.h"

#include "show/saver_strings.h"

namespace {

void OnInitDialog(HWND dialog) {
  // Must come first: reading the setting needs the section, key and file names loaded here.
  LoadSaverStrings();
  ReadDelaySetting();
  SetDlgItemInt(dialog, kDelayEditId, DelaySeconds, FALSE);
}

void OnOk(HWND dialog) {
  // With no success flag requested, empty or non-numeric text is stored as 0.
  DelaySeconds = GetDlgItemInt(dialog, kDelayEditId, nullptr, FALSE);
  WriteDelaySetting();
  EndDialog(dialog, 1);
}

}  // namespace

// This saver's dialog needs no class of its own.
WORD RegisterSaverDialogClasses(HINSTANCE) {
  return 1;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return 1;
    case WM_COMMAND:
      if (wParam == IDOK) {
        OnOk(dialog);
        return 1;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}
