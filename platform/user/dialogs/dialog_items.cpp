// Reaching a dialog's controls by id: their handles, texts and numbers.
#include <string>
#include <vector>

#include "user/dialogs/dialog_number.h"
#include "user/param_pointers.h"
#include "user/window_tree.h"
#include "win16/user.h"

using namespace win16;

// Ids are compared as 16-bit words, so -1 finds a control stored with 0xFFFF. Among duplicates,
// the first in ChildWindows order is returned.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND child : ChildWindows(dialog)) {
    if (GetWindowWord(child, GWW_ID) == static_cast<WORD>(id)) return child;
  }
  return 0;
}

// Sign-extends the stored word, so 0xFFFF comes back as -1.
int GetDlgCtrlID(HWND window) {
  return static_cast<SHORT>(GetWindowWord(window, GWW_ID));
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  const PointerParam param(text != nullptr ? text : "");
  SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, param.value());
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied first, so that a missing control leaves an empty string and not the buffer's old
  // contents.
  buffer[0] = '\0';
  const PointerParam param(buffer);
  return SendDlgItemMessage(dialog, id, WM_GETTEXT, static_cast<WPARAM>(size), param.value());
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string text =
      FormatDialogNumber(value, isSigned ? NumberSign::Signed : NumberSign::Unsigned);
  SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // `translated` is what tells a control that reads 0 from a failure, which returns 0 as well.
  if (translated != nullptr) *translated = FALSE;
  const HWND control = GetDlgItem(dialog, id);
  if (control == 0) return 0;
  // One more than the reported length, for the terminating null that WM_GETTEXT counts in its
  // size.
  std::vector<char> text(SendMessage(control, WM_GETTEXTLENGTH, 0, 0) + 1, '\0');
  GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
  const std::optional<UINT> value =
      ParseDialogNumber(text.data(), isSigned ? NumberSign::Signed : NumberSign::Unsigned);
  if (!value) return 0;
  if (translated != nullptr) *translated = TRUE;
  return *value;
}

// A missing control gives 0, which the caller can't tell from a control that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control == 0 ? 0 : SendMessage(control, message, wParam, lParam);
}
