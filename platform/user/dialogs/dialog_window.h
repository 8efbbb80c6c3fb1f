// A dialog window's record and the steps that make and run one, shared by DialogBox and
// MessageBox.
#pragma once

#include <string>

#include "user/user_state.h"
#include "win16/module.h"

namespace win16 {

struct DialogWindow : ControlState {
  DLGPROC procedure = nullptr;
  HFONT font = 0;
  bool ownsFont = false;   // made from the template, deleted on WM_NCDESTROY
  WORD defaultId = 0;      // 0: none set (Enter then means IDOK)
  HWND savedFocus = 0;     // the control to give the focus back to on reactivation
  HWND ownerToEnable = 0;  // the owner the modal loop disabled
  bool ended = false;
  int result = 0;
};

// The dialog's font as a template asks for it: the named face at its point size, bold as dialogs
// of this platform were, or the system font when the template names none. `owned` tells whether
// the dialog must delete it.
HFONT DialogFont(const DialogTemplate& dialogTemplate, bool& owned);

// A hidden dialog window whose client area is `clientWidth` × `clientHeight` pixels, its frame's
// top left corner at `origin` (screen), kept on the screen. 0 when it cannot be made.
struct DialogFrame {
  DWORD style;
  std::string caption;
  POINT origin;
  int clientWidth;
  int clientHeight;
  HWND owner;
  HINSTANCE instance;
  DLGPROC procedure;
  HFONT font;
  bool ownsFont;
};
HWND CreateDialogWindow(const DialogFrame& frame);

// A control in the dialog at `rect` (dialog client pixels), given the dialog's font.
HWND AddDialogControl(HWND dialog, const DialogItem& item, const RECT& rect);

// The dialog of a template, hidden, with its controls; 0 when the template's font cannot be
// measured or any window cannot be made (nothing is left behind then).
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                              DLGPROC procedure);

// Disables the owner, sends WM_INITDIALOG and sets the focus as its answer asks, shows the
// dialog, and runs the modal loop (messages filtered with `filterCode`) until EndDialog. The
// dialog is destroyed and the owner enabled and activated again before the result is returned.
int RunModalDialog(HWND dialog, HWND owner, int filterCode);

// When `dialog` is a dialog and one of its controls has the focus, that control is the one to
// give the focus back to when the dialog is next activated.
void SaveDialogFocus(HWND dialog);

// Gives the focus to a control the way the dialog manager does: an edit field gets all its text
// selected, so that typing replaces it.
void DialogSetFocus(HWND control);

}  // namespace win16
