// Tessera's configuration dialog in the process: what it answers the dialog manager, the
// results of OK and Cancel, and the procedure instance of the change-password dialog.
#include <gtest/gtest.h>

#include "core/context.h"
#include "frame/saver_main.h"
#include "frame/saver_procedures.h"
#include "kernel/proc_instances.h"
#include "support/platform_fixture.h"

namespace win16 {
namespace {

constexpr int kTenthsEditId = 200;
constexpr int kTenthsArrowId = 201;
constexpr int kProtectedBoxId = 202;
constexpr int kSetPasswordId = 203;

HWND openDialog;
// Notes the dialog's handle on the way to the real procedure, so that a test can send it messages
// after DialogBox has been left.
BOOL RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) openDialog = dialog;
  return SCREENSAVERCONFIGUREDIALOG(dialog, message, wParam, lParam);
}

class TesseraDialogTest : public PlatformTest {
 protected:
  // PlatformTest does not reset the module's variables, so the instance and the handle are set for
  // each test. The classes must be registered before a dialog that uses them is created.
  TesseraDialogTest() {
    InstanceHandle = platform().instance();
    openDialog = 0;
    EXPECT_EQ(RegisterSaverDialogClasses(InstanceHandle), 1);
  }

  // The script goes in first because DialogBox returns only when the dialog ends. If the script
  // runs out before that, ScriptEnded leaves through this call.
  int RunDialog(std::string_view script) {
    platform().Append(script);
    return DialogBox(InstanceHandle, MAKEINTRESOURCE(kConfigureDialogTemplate), 0,
                     &RecordingDialog);
  }
};

TEST_F(TesseraDialogTest, OkEndsItWithOneCancelWithZeroAndSetPasswordGivesItsInstanceBack) {
  EXPECT_EQ(RunDialog("key RETURN"), 1);
  // Counted between the runs, so that only the second, which opens the change-password dialog, can
  // alter it.
  const std::size_t instances = LiveProcInstanceCount();
  // The first ESCAPE closes the change-password dialog, the second cancels the configuration
  // dialog.
  EXPECT_EQ(RunDialog("wait 10\nmoveto 203\nclick left\nkey ESCAPE\nkey ESCAPE"), 0);
  EXPECT_EQ(LiveProcInstanceCount(), instances);
}

TEST_F(TesseraDialogTest, WithoutTheSpinControlsClassTheDialogIsLeftOut) {
  // A fresh platform, since the constructor has already registered the classes on the first one.
  Restart({});
  Ctx().faults.Inject(Fault::RegisterClass);
  EXPECT_EQ(RegisterSaverDialogClasses(platform().instance()), 0);
}

// What the procedure handles it answers non-zero; the rest it leaves to the dialog manager.
TEST_F(TesseraDialogTest, ItAnswersWhatItHandles) {
  // The script runs out while the dialog is still open, so the exception leaves DialogBox without
  // ending the dialog, and its window stays for the direct calls below.
  try {
    RunDialog("wait 1");
  } catch (const ScriptEnded&) {
  }
  ASSERT_NE(openDialog, 0);
  // Win16 passes the control's handle in the high word of a scroll message's lParam.
  const LPARAM fromArrow = MAKELPARAM(kTenthsArrowId, GetDlgItem(openDialog, kTenthsArrowId));
  const LPARAM fromOther = MAKELPARAM(kTenthsEditId, GetDlgItem(openDialog, kTenthsEditId));
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    BOOL answer;
    // The rows share one dialog, so the value carries over: SB_LINEUP raises 5 to 6 and the later
    // rows keep it.
    UINT tenthsAfter;
    const char* script = "";  // for the dialog that the message opens
  };
  const Case cases[] = {
      {"opening", WM_INITDIALOG, 0, 0, 1, 5},
      {"a scroll from the spin control", WM_VSCROLL, SB_LINEUP, fromArrow, 1, 6},
      {"a scroll from another control", WM_VSCROLL, SB_LINEUP, fromOther, 0, 6},
      {"the check box's click", WM_COMMAND, kProtectedBoxId, 0, 0, 6},
      {"Set Password", WM_COMMAND, kSetPasswordId, 0, 1, 6, "key ESCAPE"},
      {"a message it does not take", WM_TIMER, 1, 0, 0, 6},
      {"OK", WM_COMMAND, IDOK, 0, 1, 6},
      {"Cancel", WM_COMMAND, IDCANCEL, 0, 1, 6},
  };
  for (const Case& c : cases) {
    // Queued before the call, because Set Password does not return until the dialog it opens is
    // closed.
    platform().Append(c.script);
    EXPECT_EQ(SCREENSAVERCONFIGUREDIALOG(openDialog, c.message, c.wParam, c.lParam), c.answer)
        << c.what;
    EXPECT_EQ(GetDlgItemInt(openDialog, kTenthsEditId, nullptr, FALSE), c.tenthsAfter) << c.what;
  }
  EXPECT_EQ(platform().ReadProfile("control.ini"),
            "[ScreenSaver.Tessera]\nTenths=6\nProtected=0\n");
}

}  // namespace
}  // namespace win16
