// What dialogs look like, against reference screenshots, and the static controls they show.
#include <gtest/gtest.h>

#include "support/dialog_fixture.h"

namespace win16 {
namespace {

constexpr WORD kControlsDialog = 120;
constexpr int kIconId = 108;
constexpr int kPressedId = 3;
constexpr int kDisabledId = 4;
constexpr int kPasswordId = 1002;

// A dialog with one control of each look: icon, aligned and disabled labels, a password field,
// a pressed, a disabled and a focused button.
DialogTemplate ControlsTemplate() {
  // Starting from the edit dialog keeps its remaining settings. The item list is replaced
  // outright, so kEditId below is a new field and not the one from that template.
  DialogTemplate dialog = EditDialogTemplate();
  dialog.id = kControlsDialog;
  dialog.caption = "Controls";
  dialog.height = 100;
  dialog.items = {
      DialogItem{"static", "", kIconId, 8, 8, 16, 16, WS_CHILD | WS_VISIBLE | SS_ICON},
      Label("Left", 40, 8, 40),
      DialogItem{"static", "Centred", -1, 40, 18, 60, 8, WS_CHILD | WS_VISIBLE | SS_CENTER},
      DialogItem{"static", "Right", -1, 40, 28, 60, 8, WS_CHILD | WS_VISIBLE | SS_RIGHT},
      DialogItem{"static", "&Greyed", -1, 110, 8, 60, 8, WS_CHILD | WS_VISIBLE | WS_DISABLED},
      Edit(kEditId, 110, 20, 50),
      Edit(kPasswordId, 110, 36, 50, ES_AUTOHSCROLL | ES_PASSWORD),
      PushButton("Pressed", kPressedId, 8, 56),
      PushButton("Disabled", kDisabledId, 70, 56, WS_DISABLED),
      PushButton("OK", IDOK, 8, 78, BS_DEFPUSHBUTTON),
      PushButton("Cancel", IDCANCEL, 70, 78),
  };
  return dialog;
}

class DialogLook : public PlatformTest {
 protected:
  DialogLook() {
    Restart(PlatformSetup{.module = ModuleWithDialogs({EditDialogTemplate(), ControlsTemplate()})});
  }

  // Runs a dialog and compares the screen with the reference when F12 comes.
  void ExpectLooksLike(WORD templateId, const char* golden, const char* keys,
                       DialogHandler handler) {
    // The comparison runs inside the dialog's own message loop, while the dialog is still on the
    // screen. Answering 1 takes F12 out of the loop so that no control sees it; other messages get
    // 0 and go on.
    const ScopedMessageFilter shot([&](int, const MSG& message) -> DWORD {
      if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
      EXPECT_TRUE(platform().WindowMatchesGolden(GetActiveWindow(), golden, kTextTolerance));
      return 1;
    });
    // F12 has to come before Escape, which closes the dialog. The scripts are joined as they are,
    // so keys must be empty or end with a newline.
    RunDialog(platform(), templateId, std::string(keys) + "key F12\nkey ESCAPE\n",
              std::move(handler));
  }
};

// The configuration dialog's layout as it opens: the number selected in the focused field.
TEST_F(DialogLook, EditDialogAsItOpens) {
  ExpectLooksLike(kEditDialog, "dialog_edit", "",
                  [](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
                    if (message == WM_INITDIALOG) SetDlgItemText(dialog, kEditId, "10");
                    return std::nullopt;
                  });
}

TEST_F(DialogLook, ControlsInTheirStates) {
  // Focus starts on Cancel, the last item, so Tab wraps round to the first edit field. 42 is typed
  // there and Home puts the caret before it.
  ExpectLooksLike(kControlsDialog, "dialog_controls", "key TAB\ntype 42\nkey HOME\n",
                  [](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
                    if (message == WM_INITDIALOG) {
                      SendDlgItemMessage(dialog, kIconId, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION),
                                         0);
                      SetDlgItemText(dialog, kPasswordId, "secret");
                      SendDlgItemMessage(dialog, kPressedId, BM_SETSTATE, TRUE, 0);
                      SetFocus(GetDlgItem(dialog, IDCANCEL));
                      // FALSE keeps the focus just set; TRUE would let the dialog give it to its
                      // first tab stop.
                      return FALSE;
                    }
                    return std::nullopt;
                  });
}

TEST_F(DialogLook, IconControlTakesTheIconsSize) {
  RunDialog(platform(), kControlsDialog, "", [](HWND dialog, UINT message, WPARAM, LPARAM) {
    // The lambda names no return type, so its returns must all spell out the same optional type.
    if (message != WM_INITDIALOG) return std::optional<BOOL>{};
    const HICON icon = LoadIcon(0, IDI_EXCLAMATION);
    // STM_SETICON answers with the icon it replaces, which is 0 here because the control had none
    // yet.
    EXPECT_EQ(SendDlgItemMessage(dialog, kIconId, STM_SETICON, icon, 0), 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, kIconId, STM_GETICON, 0, 0), icon);
    RECT client;
    GetClientRect(GetDlgItem(dialog, kIconId), &client);
    // A client rectangle starts at 0, 0, so right and bottom are its size. That must be the
    // system's icon size and not the 16 by 16 dialog units of the template.
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
    // The script has no keys, so the dialog has to be ended from here.
    EndDialog(dialog, 0);
    return std::optional<BOOL>{TRUE};
  });
}

}  // namespace
}  // namespace win16
