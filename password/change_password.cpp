/*
 * Runs the change-password dialog. Opening it fills the global window handles and StoredPassword,
 * and the handlers for later commands rely on both. Whether StoredPassword is empty picks between
 * two behaviours: setting a first password, or replacing one after the old one is checked. Edits
 * enable or disable controls along the way, and OK compares the entries, encodes the new one and
 * writes it to the settings file before the dialog closes.
 */
#include "password/change_password.h"

#include <initializer_list>

#include "frame/saver_main.h"
#include "frame/saver_texts.h"
#include "password/password_encoding.h"

HWND OldPasswordField;
HWND NewPasswordField;
HWND RetypePasswordField;
HWND OkButton;
HWND OldPasswordLabel;
HWND NewPasswordLabel;
HWND RetypePasswordLabel;
char StoredPassword[kPasswordLength + 1];
WORD HelpStarted;

namespace {

// One more than the typing limit, for the terminating null: 20 characters need 21 bytes.
constexpr int kFieldBufferSize = kPasswordLength + 1;

// With no password stored the dialog only sets one; with one stored it asks for it first.
bool ChangeLayout() {
  return StoredPassword[0] != '\0';
}

void EnableNewPasswordFields(BOOL enable) {
  for (HWND control :
       {NewPasswordField, NewPasswordLabel, RetypePasswordField, RetypePasswordLabel}) {
    EnableWindow(control, enable);
  }
}

bool FieldHoldsText(HWND dialog, int id) {
  char text[kFieldBufferSize];
  GetDlgItemText(dialog, id, text, kFieldBufferSize);
  return text[0] != '\0';
}

void InitChangePassword(HWND dialog) {
  OldPasswordField = GetDlgItem(dialog, kOldPasswordFieldId);
  NewPasswordField = GetDlgItem(dialog, kNewPasswordFieldId);
  RetypePasswordField = GetDlgItem(dialog, kRetypePasswordFieldId);
  OkButton = GetDlgItem(dialog, IDOK);
  OldPasswordLabel = GetDlgItem(dialog, kOldPasswordLabelId);
  NewPasswordLabel = GetDlgItem(dialog, kNewPasswordLabelId);
  RetypePasswordLabel = GetDlgItem(dialog, kRetypePasswordLabelId);
  for (HWND field : {OldPasswordField, NewPasswordField, RetypePasswordField}) {
    // Keeps typed text within what the 21-byte buffers can hold, so that an entry is not cut short
    // when it is read.
    PostMessage(field, EM_LIMITTEXT, kPasswordLength, 0);
  }
  // A missing entry reads as the empty default, which ChangeLayout takes as no password stored.
  GetPrivateProfileString(SettingsSection, PasswordKey, "", StoredPassword, kFieldBufferSize,
                          SettingsFileName);
  if (ChangeLayout()) {
    // These stay disabled until the old-password field holds text; ChangePasswordCommand then
    // enables them.
    EnableNewPasswordFields(FALSE);
    SetFocus(OldPasswordField);
  } else {
    EnableWindow(OldPasswordField, FALSE);
    EnableWindow(OldPasswordLabel, FALSE);
    // Enter cancels for as long as there is no new password to set; NewPasswordChanged gives the
    // default back to OK once text is typed.
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    EnableWindow(OkButton, FALSE);
    SetFocus(NewPasswordField);
  }
}

void NewPasswordChanged(HWND dialog) {
  const bool holdsText = FieldHoldsText(dialog, kNewPasswordFieldId);
  if (ChangeLayout()) {
    // An empty new password is allowed here, because that is how a stored one is cleared: two
    // empty entries match, encode to an empty string and are written as such.
    EnableWindow(OkButton, TRUE);
    return;
  }
  SendMessage(dialog, DM_SETDEFID, holdsText ? IDOK : IDCANCEL, 0);
  EnableWindow(OkButton, holdsText);
}

void EmptyFields(HWND dialog, std::initializer_list<int> ids) {
  for (int id : ids) SetDlgItemText(dialog, id, "");
}

void QuitHelp(HWND dialog) {
  // The help engine is told to quit only if the latest request started it.
  if (HelpStarted != 0) WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
}

void RequestHelp(HWND dialog) {
  HelpStarted = WinHelp(dialog, HelpFileName, HELP_CONTEXT, kChangePasswordHelpContext);
  if (HelpStarted == 0) MessageBox(dialog, HelpMemoryText, DialogCaptionBuffer, MB_OK);
}

// The old password is compared in its encoded form, the two new entries as typed; both
// comparisons ignore letter case.
BOOL ChangePassword(HWND dialog) {
  char oldText[kFieldBufferSize];
  char newText[kFieldBufferSize];
  char retypedText[kFieldBufferSize];
  GetDlgItemText(dialog, kOldPasswordFieldId, oldText, kFieldBufferSize);
  // Encodes in place, so oldText no longer holds what was typed and can be compared with the
  // stored form.
  EncodePassword(oldText);
  GetDlgItemText(dialog, kNewPasswordFieldId, newText, kFieldBufferSize);
  GetDlgItemText(dialog, kRetypePasswordFieldId, retypedText, kFieldBufferSize);
  if (ChangeLayout() && lstrcmpi(oldText, StoredPassword) != 0) {
    MessageBox(dialog, WrongOldPasswordText, PasswordCaption, MB_ICONHAND);
    // Once the old field is empty, its next notification disables the new-password controls again.
    EmptyFields(dialog, {kNewPasswordFieldId, kRetypePasswordFieldId, kOldPasswordFieldId});
    SetFocus(OldPasswordField);
    return 0;
  }
  // Ignoring case loses nothing, since EncodePassword upper-cases: "Secret" and "SECRET" are
  // stored alike.
  if (lstrcmpi(newText, retypedText) != 0) {
    MessageBox(dialog, MismatchText, PasswordCaption, MB_ICONHAND);
    EmptyFields(dialog, {kNewPasswordFieldId, kRetypePasswordFieldId});
    SetFocus(NewPasswordField);
    return 0;
  }
  // Must follow the comparison above, as it overwrites newText while retypedText stays as typed.
  EncodePassword(newText);
  // A password that could not be stored is not set: the user is told, and may try again.
  if (!WritePrivateProfileString(SettingsSection, PasswordKey, newText, SettingsFileName)) {
    MessageBox(dialog, PasswordNotStoredText, PasswordCaption, MB_ICONHAND);
    return 0;
  }
  // This only marks the dialog for closing. The window lasts until the procedure returns, so
  // QuitHelp can still use its handle.
  EndDialog(dialog, 1);
  QuitHelp(dialog);
  return 1;
}

// Commands are told apart by the control id alone: every notification of a field counts.
BOOL ChangePasswordCommand(HWND dialog, WPARAM id) {
  switch (id) {
    case kHelpButtonId:
      RequestHelp(dialog);
      return 0;
    case IDOK:
      return ChangePassword(dialog);
    case IDCANCEL:
      EndDialog(dialog, 0);
      QuitHelp(dialog);
      return 0;
    case kOldPasswordFieldId:
      EnableNewPasswordFields(FieldHoldsText(dialog, kOldPasswordFieldId));
      return 0;
    case kNewPasswordFieldId:
      NewPasswordChanged(dialog);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

BOOL ChangePasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // The zero test keeps an unset HelpMessage from matching message number 0, WM_NULL.
  if (HelpMessage != 0 && message == HelpMessage) {
    RequestHelp(dialog);
    return 0;
  }
  switch (message) {
    case WM_INITDIALOG:
      InitChangePassword(dialog);
      // Zero tells the dialog manager to leave the focus where InitChangePassword put it.
      return 0;
    case WM_COMMAND:
      return ChangePasswordCommand(dialog, wParam);
    default:
      return 0;
  }
}
