// The configuration dialog: the tenths between tiles in an edit field with a spin control
// beside it, password protection, and the change-password dialog.
#include "arrow/arrow_control.h"
#include "arrow/arrow_scroll_value.h"
#include "frame/frame_resources.h"
#include "frame/saver_procedures.h"
#include "password/change_password.h"
#include "tessera_strings.h"

namespace {

constexpr int kTenthsEditId = 200;
constexpr int kTenthsArrowId = 201;
constexpr int kProtectedBoxId = 202;
constexpr int kSetPasswordId = 203;

// Up adds, down takes away; Shift jumps to a bound, the right button with Shift to a preset.
ArrowScrollRange TenthsRange{.LineUpStep = 1,
                             .LineDownStep = -1,
                             .PageUpStep = 10,
                             .PageDownStep = -10,
                             .Maximum = kMostTenths,
                             .Minimum = kFewestTenths,
                             .UpperPreset = 50,
                             .LowerPreset = 10,
                             .Status = 0};

// The number in the field; the setting when the field holds none.
SHORT ShownTenths(HWND dialog) {
  BOOL translated = FALSE;
  const auto shown = static_cast<SHORT>(GetDlgItemInt(dialog, kTenthsEditId, &translated, TRUE));
  return translated ? shown : static_cast<SHORT>(TileTenths);
}

void OnInitDialog(HWND dialog) {
  LoadTesseraStrings();
  ReadTenthsSetting();
  SetDlgItemInt(dialog, kTenthsEditId, TileTenths, FALSE);
  MakeArrowWidthOdd(GetDlgItem(dialog, kTenthsArrowId));
  const UINT protectedFlag =
      GetPrivateProfileInt(SaverNameBuffer, ProtectionFlagKey, 0, SettingsFileName);
  SendDlgItemMessage(dialog, kProtectedBoxId, BM_SETCHECK, protectedFlag != 0 ? 1 : 0, 0);
}

void OnScroll(HWND dialog, WPARAM code) {
  SetDlgItemInt(dialog, kTenthsEditId, ArrowScrollValue(code, ShownTenths(dialog), TenthsRange),
                TRUE);
}

void RunChangePassword(HWND dialog) {
  auto instance = static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE));
  DLGPROC procedure = MakeProcInstanceOf(&ChangePasswordDialogProc, instance);
  if (procedure == nullptr) return;
  DialogBox(instance, MAKEINTRESOURCE(kChangePasswordTemplate), dialog, procedure);
  FreeProcInstanceOf(procedure);
}

bool PasswordStored() {
  char stored[kPasswordLength + 1];
  GetPrivateProfileString(SettingsSection, PasswordKey, "", stored, sizeof stored,
                          SettingsFileName);
  return stored[0] != '\0';
}

// A number typed beyond the bounds is held to them, as the spin control would hold it. The
// protection flag never claims a password that is not there (none was ever set, or setting it
// failed): the show would close on any entry while the user believes it locked.
void OnOk(HWND dialog) {
  const bool protect = SendDlgItemMessage(dialog, kProtectedBoxId, BM_GETCHECK, 0, 0) != 0;
  if (protect && !PasswordStored()) {
    MessageBox(dialog, NoPasswordText, PasswordCaption, MB_ICONHAND);
    return;
  }
  TileTenths = static_cast<WORD>(ArrowScrollValue(SB_ENDSCROLL, ShownTenths(dialog), TenthsRange));
  WriteTenthsSetting();
  WriteProfileUnsigned(SaverNameBuffer, ProtectionFlagKey, protect ? 1 : 0);
  EndDialog(dialog, 1);
}

}  // namespace

WORD RegisterSaverDialogClasses(HINSTANCE instance) {
  return RegisterArrowControlClass(instance) != 0 ? 1 : 0;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return 1;
    case WM_VSCROLL:
      if (LOWORD(lParam) != kTenthsArrowId) return 0;
      OnScroll(dialog, wParam);
      return 1;
    case WM_COMMAND:
      switch (wParam) {
        case kSetPasswordId:
          RunChangePassword(dialog);
          return 1;
        case IDOK:
          OnOk(dialog);
          return 1;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
