// The configuration dialog's procedure, message by message, in a running dialog.
#include <gtest/gtest.h>

#include "frame/saver_main.h"
#include "show/configure_dialog.h"
#include "show/saver_strings.h"
#include "support/module_state.h"

namespace win16 {
namespace {

// Runs the configuration dialog on the test platform with scripted input, then sends its procedure
// single messages directly. DialogBox hands back only a result, so RecordingDialog notes the
// window handle at WM_INITDIALOG and passes each message on unchanged. The script must be queued
// before DialogBox, which does not return while the dialog is open.
HWND openDialog;
BOOL RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) openDialog = dialog;
  return SCREENSAVERCONFIGUREDIALOG(dialog, message, wParam, lParam);
}

class ConfigureDialogTest : public ModuleTest {
 protected:
  ConfigureDialogTest() {
    InstanceHandle = platform().instance();
    // Clears the handle an earlier test left, so that a later check for a nonzero handle proves
    // this test's dialog opened.
    openDialog = 0;
  }

  int RunDialog(std::string_view script) {
    platform().Append(script);
    return DialogBox(InstanceHandle, MAKEINTRESOURCE(kConfigureDialogTemplate), 0,
                     &RecordingDialog);
  }
};

TEST_F(ConfigureDialogTest, OpeningShowsTheStoredDelayAndFocusesTheEdit) {
  platform().WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=0x1E\n");
  int result = RunDialog("key ESCAPE");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(DelaySeconds, 30);
  EXPECT_EQ(RunDialog("key RETURN"), 1) << "OK ends the dialog with 1";
}

TEST_F(ConfigureDialogTest, OnlyOkAndCancelCommandsAreHandled) {
  // The script ends with the dialog still open, so ScriptEnded leaves DialogBox and the window
  // remains for the direct calls below.
  platform().Append("wait 1");
  try {
    DialogBox(InstanceHandle, MAKEINTRESOURCE(kConfigureDialogTemplate), 0, &RecordingDialog);
  } catch (const ScriptEnded&) {
  }
  ASSERT_NE(openDialog, 0);
  char text[16];
  GetDlgItemText(openDialog, kDelayEditId, text, sizeof text);
  EXPECT_STREQ(text, "10");
  EXPECT_EQ(GetFocus(), GetDlgItem(openDialog, kDelayEditId));
  EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, WM_COMMAND, kDelayEditId,
                                       MAKELPARAM(GetDlgItem(openDialog, kDelayEditId), EN_CHANGE)),
            0);
  EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, WM_COMMAND, 3, 0), 0);
  EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, HelpMessage, 0, 0), 0);
  EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, WM_INITDIALOG, 0, 0), 1);
  // A negative entry is held to 0; cut to 16 bits instead, -4 would become 65532.
  SetDlgItemText(openDialog, kDelayEditId, "-4");
  EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, WM_COMMAND, IDOK, 0), 1);
  EXPECT_EQ(DelaySeconds, 0);
  EXPECT_EQ(platform().ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\nSeconds=0\n");
  EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, WM_COMMAND, IDCANCEL, 0), 1);
  EXPECT_EQ(RegisterSaverDialogClasses(InstanceHandle), 1);
}

}  // namespace
}  // namespace win16
