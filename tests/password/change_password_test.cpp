// The change-password dialog on the frame's template: its two layouts, the old-password and
// retype tests, what it writes, and help.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/frame_resources.h"
#include "frame/saver_main.h"
#include "password/change_password.h"
#include "password/password_encoding.h"
#include "show/saver_strings.h"
#include "support/dialog_fixture.h"
#include "support/file_text.h"
#include "support/module_state.h"

namespace win16 {
namespace {

// What the dialog shows at one moment: which controls are enabled, the default button, the
// control with the focus and the three fields' texts.
struct Snapshot {
  int filterCode = 0;  // MSGF_MESSAGEBOX while a message box runs over the dialog
  bool oldEnabled = false, newEnabled = false, retypeEnabled = false;
  bool oldLabelEnabled = false, newLabelEnabled = false, retypeLabelEnabled = false;
  bool okEnabled = false;
  int defaultId = 0;
  int focusId = 0;
  std::string oldText, newText, retypeText;
};

// The script's line that takes a snapshot: F12 means nothing to the dialog, and the test's
// filter swallows it.
constexpr const char* kSnap = "key F12\n";

std::string FieldText(HWND dialog, int id) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The dialog that the test runs, noted as it opens.
HWND openDialog = 0;

BOOL NotingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) openDialog = dialog;
  return ChangePasswordDialogProc(dialog, message, wParam, lParam);
}

Snapshot Take(int code) {
  const HWND dialog = openDialog;
  auto enabled = [dialog](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; };
  Snapshot shot;
  shot.filterCode = code;
  shot.oldEnabled = enabled(kOldPasswordFieldId);
  shot.newEnabled = enabled(kNewPasswordFieldId);
  shot.retypeEnabled = enabled(kRetypePasswordFieldId);
  shot.oldLabelEnabled = enabled(kOldPasswordLabelId);
  shot.newLabelEnabled = enabled(kNewPasswordLabelId);
  shot.retypeLabelEnabled = enabled(kRetypePasswordLabelId);
  shot.okEnabled = enabled(IDOK);
  shot.defaultId = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
  shot.focusId = GetDlgCtrlID(GetFocus());
  shot.oldText = FieldText(dialog, kOldPasswordFieldId);
  shot.newText = FieldText(dialog, kNewPasswordFieldId);
  shot.retypeText = FieldText(dialog, kRetypePasswordFieldId);
  return shot;
}

class ChangePasswordTest : public ModuleTest {
 protected:
  ChangePasswordTest() {
    InstanceHandle = platform().instance();
    LoadSaverStrings();
  }

  void StorePassword(const char* typed) {
    char encoded[kPasswordLength + 1];
    std::strcpy(encoded, typed);
    EncodePassword(encoded);
    platform().WriteProfile("control.ini",
                            std::string("[ScreenSaver.Quorvella]\n=") + encoded + "\n");
  }
  std::string Encoded(const char* typed) {
    char encoded[kPasswordLength + 1];
    std::strcpy(encoded, typed);
    EncodePassword(encoded);
    return encoded;
  }
  std::string StoredValue() {
    char value[64];
    GetPrivateProfileString("ScreenSaver.Quorvella", "", "(none)", value, sizeof value,
                            "control.ini");
    return value;
  }

  // Runs the dialog to its end on `script`; every kSnap line in it adds a snapshot.
  int Run(const std::string& script) {
    snapshots_.clear();
    ScopedMessageFilter filter([this](int code, const MSG& message) -> DWORD {
      if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
      snapshots_.push_back(Take(code));
      lastScreen_ = platform().Screenshot();
      return 1;
    });
    platform().Append(script);
    return DialogBox(InstanceHandle, MAKEINTRESOURCE(kChangePasswordTemplate), 0, &NotingProc);
  }

  // A help file in a folder the help engine searches.
  void ProvideHelpFile() {
    WriteFileText(helpFolder_ / "control.hlp", "help");
    Ctx().options.helpFolders.push_back(helpFolder_.path());
    std::strcpy(HelpFileName, "control.hlp");
  }
  const std::vector<HelpRequest>& HelpRequests() { return platform().host().HelpRequests(); }

  std::vector<Snapshot> snapshots_;
  RgbImage lastScreen_;  // the screen at the latest snapshot
  TempDir helpFolder_{"help"};
};

TEST_F(ChangePasswordTest, SetLayoutOpensOkOnlyWhileNewPasswordHoldsText) {
  EXPECT_EQ(Run(std::string(kSnap) + "type x\n" + kSnap + "key BACK\n" + kSnap + "key ESCAPE\n"),
            0);
  ASSERT_EQ(snapshots_.size(), 3u);
  const Snapshot& empty = snapshots_[0];
  EXPECT_FALSE(empty.oldEnabled);
  EXPECT_FALSE(empty.oldLabelEnabled);
  EXPECT_TRUE(empty.newEnabled && empty.newLabelEnabled);
  EXPECT_TRUE(empty.retypeEnabled && empty.retypeLabelEnabled);
  EXPECT_FALSE(empty.okEnabled);
  EXPECT_EQ(empty.defaultId, IDCANCEL);
  EXPECT_EQ(empty.focusId, kNewPasswordFieldId);

  EXPECT_TRUE(snapshots_[1].okEnabled);
  EXPECT_EQ(snapshots_[1].defaultId, IDOK);
  EXPECT_FALSE(snapshots_[2].okEnabled);
  EXPECT_EQ(snapshots_[2].defaultId, IDCANCEL);
  EXPECT_EQ(StoredValue(), "(none)") << "Cancel writes nothing";
}

TEST_F(ChangePasswordTest, ChangeLayoutOpensTheNewFieldsWhileOldPasswordHoldsText) {
  StorePassword("secret");
  EXPECT_EQ(Run(std::string(kSnap) + "type s\n" + kSnap + "key BACK\n" + kSnap + "key ESCAPE\n"),
            0);
  ASSERT_EQ(snapshots_.size(), 3u);
  for (int i : {0, 2}) {
    const Snapshot& shut = snapshots_[i];
    EXPECT_TRUE(shut.oldEnabled && shut.oldLabelEnabled) << i;
    EXPECT_FALSE(shut.newEnabled || shut.newLabelEnabled) << i;
    EXPECT_FALSE(shut.retypeEnabled || shut.retypeLabelEnabled) << i;
    EXPECT_TRUE(shut.okEnabled) << i;
    EXPECT_EQ(shut.focusId, kOldPasswordFieldId) << i;
  }
  const Snapshot& open = snapshots_[1];
  EXPECT_TRUE(open.newEnabled && open.newLabelEnabled);
  EXPECT_TRUE(open.retypeEnabled && open.retypeLabelEnabled);
  EXPECT_EQ(StoredValue(), Encoded("secret"));
}

// The set layout greys Old Password and OK, with Cancel the default; the change layout shows
// the old password masked once typed.
TEST_F(ChangePasswordTest, LooksAsItOpens) {
  Run(std::string(kSnap) + "key ESCAPE\n");
  EXPECT_TRUE(WindowsMatchGolden(lastScreen_, "change_password_set"));
  StorePassword("secret");
  Run("type secret\n" + std::string(kSnap) + "key ESCAPE\n");
  EXPECT_TRUE(WindowsMatchGolden(lastScreen_, "change_password_change"));
}

TEST_F(ChangePasswordTest, WhatOkWrites) {
  struct Case {
    const char* what;
    const char* stored;  // null: none stored
    std::string script;
    const char* written;  // the password whose encoding is stored at the end
  };
  const Case cases[] = {
      {"a first password", nullptr, "type Moss\nkey TAB\ntype Moss\nkey RETURN\n", "Moss"},
      {"entries that differ in letter case", nullptr, "type Moss\nkey TAB\ntype mOSS\nkey RETURN\n",
       "MOSS"},
      {"a change, the old one in other letter case", "secret",
       "type SECRET\nkey TAB\ntype fern\nkey TAB\ntype fern\nkey RETURN\n", "fern"},
      {"clearing with the right old one", "secret", "type secret\nkey RETURN\n", ""},
  };
  for (const Case& entry : cases) {
    Restart({});
    InstanceHandle = platform().instance();
    LoadSaverStrings();
    if (entry.stored != nullptr) StorePassword(entry.stored);
    EXPECT_EQ(Run(entry.script), 1) << entry.what;
    EXPECT_EQ(StoredValue(), Encoded(entry.written)) << entry.what;
  }
}

// The settings file cannot be written (its name is a folder's): the user is told, and the
// dialog stays open with what was typed, to try again or cancel.
TEST_F(ChangePasswordTest, APasswordThatCannotBeStoredIsNotSetAndTheDialogSaysSo) {
  std::filesystem::create_directory(platform().profileDirectory() / "control.ini");
  EXPECT_EQ(Run("type Moss\nkey TAB\ntype Moss\nkey RETURN\n" + std::string(kSnap) +
                "key RETURN\n" + kSnap + "key ESCAPE\n"),
            0);
  ASSERT_EQ(snapshots_.size(), 2u);
  EXPECT_EQ(snapshots_[0].filterCode, MSGF_MESSAGEBOX);
  EXPECT_EQ(snapshots_[1].filterCode, MSGF_DIALOGBOX);
  EXPECT_EQ(snapshots_[1].newText, "Moss");
  EXPECT_EQ(snapshots_[1].retypeText, "Moss");
  EXPECT_TRUE(std::filesystem::is_directory(platform().profileDirectory() / "control.ini"));
}

TEST_F(ChangePasswordTest, AWrongOldPasswordEmptiesEveryFieldAndWritesNothing) {
  StorePassword("secret");
  EXPECT_EQ(Run("type wrong\nkey TAB\ntype new\nkey TAB\ntype new\nkey RETURN\n" +
                std::string(kSnap) + "key RETURN\n" + kSnap + "key ESCAPE\n"),
            0);
  ASSERT_EQ(snapshots_.size(), 2u);
  EXPECT_EQ(snapshots_[0].filterCode, MSGF_MESSAGEBOX);
  const Snapshot& after = snapshots_[1];
  EXPECT_EQ(after.filterCode, MSGF_DIALOGBOX);
  EXPECT_EQ(after.oldText, "");
  EXPECT_EQ(after.newText, "");
  EXPECT_EQ(after.retypeText, "");
  EXPECT_EQ(after.focusId, kOldPasswordFieldId);
  EXPECT_EQ(StoredValue(), Encoded("secret"));
}

TEST_F(ChangePasswordTest, AMismatchEmptiesTheNewFieldsOnly) {
  for (const char* retyped : {"other", ""}) {
    Restart({});
    InstanceHandle = platform().instance();
    LoadSaverStrings();
    StorePassword("secret");
    const std::string typeRetyped = *retyped != '\0' ? "type " + std::string(retyped) + "\n" : "";
    const std::string script = "type secret\nkey TAB\ntype new\nkey TAB\n" + typeRetyped +
                               "key RETURN\n" + kSnap + "key RETURN\n" + kSnap + "key ESCAPE\n";
    EXPECT_EQ(Run(script), 0);
    ASSERT_EQ(snapshots_.size(), 2u);
    EXPECT_EQ(snapshots_[0].filterCode, MSGF_MESSAGEBOX) << retyped;
    const Snapshot& after = snapshots_[1];
    EXPECT_EQ(after.oldText, "secret");
    EXPECT_EQ(after.newText, "");
    EXPECT_EQ(after.retypeText, "");
    EXPECT_EQ(after.focusId, kNewPasswordFieldId) << retyped;
    EXPECT_EQ(StoredValue(), Encoded("secret"));
  }
}

TEST_F(ChangePasswordTest, HelpThatStartsIsQuitAtTheEnd) {
  ProvideHelpFile();
  // From New Password: Retype, then Cancel (OK is disabled), then Help.
  EXPECT_EQ(Run("key TAB\nkey TAB\nkey TAB\nkey SPACE\nkey ESCAPE\n"), 0);
  ASSERT_EQ(HelpRequests().size(), 2u);
  EXPECT_EQ(HelpRequests()[0].action, HelpRequest::Action::ShowTopic);
  EXPECT_EQ(HelpRequests()[0].context, kChangePasswordHelpContext);
  EXPECT_EQ(HelpRequests()[0].file, helpFolder_ / "control.hlp");
  EXPECT_EQ(HelpRequests()[1].action, HelpRequest::Action::Quit);
  EXPECT_NE(HelpStarted, 0);
}

TEST_F(ChangePasswordTest, HelpThatFailsLaterSendsNoQuit) {
  ProvideHelpFile();
  Ctx().faults.Inject(Fault::WinHelp, 1, 1);
  // The second request fails: its message box comes, and is dismissed.
  // Both entries, then on to Help by OK and Cancel; back from Help to OK after the box.
  EXPECT_EQ(Run("type x\nkey TAB\ntype x\nkey TAB\nkey TAB\nkey TAB\nkey SPACE\nkey SPACE\n" +
                std::string(kSnap) + "key RETURN\nkey shift+TAB\nkey shift+TAB\nkey SPACE\n"),
            1);
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(snapshots_[0].filterCode, MSGF_MESSAGEBOX);
  ASSERT_EQ(HelpRequests().size(), 1u);
  EXPECT_EQ(HelpRequests()[0].action, HelpRequest::Action::ShowTopic);
  EXPECT_EQ(HelpStarted, 0);
}

// Help that cannot open, because the file is in no help folder or the desktop has no viewer to
// start, brings the module's message box, and no quit follows at the end.
TEST_F(ChangePasswordTest, HelpThatCannotOpenShowsTheModulesMessage) {
  for (const bool fileThere : {false, true}) {
    std::strcpy(HelpFileName, "control.hlp");
    if (fileThere) {
      ProvideHelpFile();
      platform().host().SetHelpViewer(false);
    }
    // Both entries, then on to Help by OK and Cancel; the box, then Cancel.
    EXPECT_EQ(Run("type x\nkey TAB\ntype x\nkey TAB\nkey TAB\nkey TAB\nkey SPACE\n" +
                  std::string(kSnap) + "key RETURN\nkey shift+TAB\nkey SPACE\n"),
              0);
    ASSERT_EQ(snapshots_.size(), 1u) << fileThere;
    EXPECT_EQ(snapshots_[0].filterCode, MSGF_MESSAGEBOX) << fileThere;
    EXPECT_EQ(HelpRequests().size(), fileThere ? 1u : 0u);
    EXPECT_EQ(HelpStarted, 0);
  }
}

TEST_F(ChangePasswordTest, F1ReachesTheDialogThroughTheFilter) {
  ProvideHelpFile();
  HelpMessage = RegisterWindowMessage(SaverNameBuffer);
  snapshots_.clear();
  ScopedMessageFilter none([](int, const MSG&) -> DWORD { return 0; });
  PreviousHelpFilter = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(&HelpKeyFilter));
  platform().Append("key F1\nkey ESCAPE\n");
  DialogBox(InstanceHandle, MAKEINTRESOURCE(kChangePasswordTemplate), 0, &ChangePasswordDialogProc);
  UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(&HelpKeyFilter));
  ASSERT_EQ(HelpRequests().size(), 2u);
  EXPECT_EQ(HelpRequests()[0].action, HelpRequest::Action::ShowTopic);
  EXPECT_EQ(HelpRequests()[1].action, HelpRequest::Action::Quit);
}

TEST_F(ChangePasswordTest, CommandsFromOtherControlsDoNothing) {
  StorePassword("secret");
  const HWND dialog =
      CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, InstanceHandle, nullptr);
  std::strcpy(StoredPassword, Encoded("secret").c_str());
  for (WPARAM id :
       {WPARAM{kRetypePasswordFieldId}, WPARAM{kOldPasswordLabelId}, WPARAM{3}, WPARAM{0xFFFF}}) {
    EXPECT_EQ(ChangePasswordDialogProc(dialog, WM_COMMAND, id, 0), 0) << id;
  }
  EXPECT_EQ(HelpRequests().size(), 0u);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(StoredValue(), Encoded("secret"));
}

}  // namespace
}  // namespace win16
