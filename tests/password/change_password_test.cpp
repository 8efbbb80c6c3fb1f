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
  // Labels are recorded beside their fields because the dialog enables and greys each pair
  // together.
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

// Gives the text the field really holds, even where the screen shows it masked.
std::string FieldText(HWND dialog, int id) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The dialog that the test runs, noted as it opens.
HWND openDialog = 0;

// DialogBox hands out the window handle only to the dialog procedure, so it is caught here at
// WM_INITDIALOG, before the real procedure sees the message; every message is then passed on
// unchanged.
BOOL NotingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) openDialog = dialog;
  return ChangePasswordDialogProc(dialog, message, wParam, lParam);
}

Snapshot Take(int code) {
  const HWND dialog = openDialog;
  auto enabled = [dialog](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; };
  Snapshot shot;
  shot.filterCode = code;
  // The template's ids: the labels 100 to 102 and their fields 104 to 106.
  shot.oldEnabled = enabled(104);
  shot.newEnabled = enabled(105);
  shot.retypeEnabled = enabled(106);
  shot.oldLabelEnabled = enabled(100);
  shot.newLabelEnabled = enabled(101);
  shot.retypeLabelEnabled = enabled(102);
  shot.okEnabled = enabled(IDOK);
  shot.defaultId = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
  shot.focusId = GetDlgCtrlID(GetFocus());
  shot.oldText = FieldText(dialog, 104);
  shot.newText = FieldText(dialog, 105);
  shot.retypeText = FieldText(dialog, 106);
  return shot;
}

class ChangePasswordTest : public ModuleTest {
 protected:
  // Sets the globals the dialog code works with. A test that calls Restart has to repeat both
  // steps, since it then has a new platform and instance.
  ChangePasswordTest() {
    InstanceHandle = platform().instance();
    LoadSaverStrings();
  }

  // The encoding of `typed`, followed by `more`: a value longer than any encoding.
  void StorePassword(const char* typed, const char* more = "") {
    char encoded[kPasswordLength + 1];
    std::strcpy(encoded, typed);
    EncodePassword(encoded);
    platform().WriteProfile("control.ini",
                            std::string("[ScreenSaver.Quorvella]\n=") + encoded + more + "\n");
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
    // Makes the counts in a test refer to its latest run alone.
    snapshots_.clear();
    // Returning 0 lets a message through to the dialog or box; returning 1 swallows F12 so that
    // neither sees it. As the filter runs inside the modal loop, the snapshot shows the state
    // after the script lines before it. It is removed when Run returns.
    ScopedMessageFilter filter([this](int code, const MSG& message) -> DWORD {
      if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
      snapshots_.push_back(Take(code));
      lastScreen_ = platform().Screenshot();
      return 1;
    });
    // Queued first, because DialogBox returns only once the dialog has ended; the script must
    // therefore end in a key that closes it. The result is 1 when OK went through and 0 after
    // Cancel.
    platform().Append(script);
    return DialogBox(InstanceHandle, MAKEINTRESOURCE(kChangePasswordTemplate), 0, &NotingProc);
  }

  // A help file in a folder the help engine searches.
  void ProvideHelpFile() {
    // Three things have to agree for help to start: the file exists, its folder is among those
    // searched, and HelpFileName names it.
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
  EXPECT_EQ(empty.focusId, 105);

  EXPECT_TRUE(snapshots_[1].okEnabled);
  EXPECT_EQ(snapshots_[1].defaultId, IDOK);
  EXPECT_FALSE(snapshots_[2].okEnabled);
  EXPECT_EQ(snapshots_[2].defaultId, IDCANCEL);
  EXPECT_EQ(StoredValue(), "(none)") << "Cancel writes nothing";
}

TEST_F(ChangePasswordTest, ChangeLayoutOpensTheNewFieldsWhileOldPasswordHoldsText) {
  StorePassword("secret");
  EXPECT_EQ(Run(std::string(kSnap) + "type s\n" + kSnap + "key BACK\n" + kSnap +
                "type s\nkey TAB\ntype n\nkey BACK\n" + kSnap + "key ESCAPE\n"),
            0);
  ASSERT_EQ(snapshots_.size(), 4u);
  for (int i : {0, 2}) {
    const Snapshot& shut = snapshots_[i];
    EXPECT_TRUE(shut.oldEnabled && shut.oldLabelEnabled) << i;
    EXPECT_FALSE(shut.newEnabled || shut.newLabelEnabled) << i;
    EXPECT_FALSE(shut.retypeEnabled || shut.retypeLabelEnabled) << i;
    EXPECT_EQ(shut.focusId, 104) << i;
  }
  const Snapshot& open = snapshots_[1];
  EXPECT_TRUE(open.newEnabled && open.newLabelEnabled);
  EXPECT_TRUE(open.retypeEnabled && open.retypeLabelEnabled);
  // OK stays enabled and the default, whatever New Password holds.
  for (const Snapshot& shot : snapshots_) {
    EXPECT_TRUE(shot.okEnabled);
    EXPECT_EQ(shot.defaultId, IDOK);
  }
  EXPECT_EQ(snapshots_[3].focusId, 105);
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
    const char* written;    // the password whose encoding is stored at the end
    const char* more = "";  // stored after the encoded password
  };
  const Case cases[] = {
      {"a first password", nullptr, "type Moss\nkey TAB\ntype Moss\nkey RETURN\n", "Moss"},
      {"entries that differ in letter case", nullptr, "type Moss\nkey TAB\ntype mOSS\nkey RETURN\n",
       "MOSS"},
      {"a change, the old one in other letter case", "secret",
       "type SECRET\nkey TAB\ntype fern\nkey TAB\ntype fern\nkey RETURN\n", "fern"},
      {"clearing with the right old one", "secret", "type secret\nkey RETURN\n", ""},
      {"a change from a password of one character", "k",
       "type k\nkey TAB\ntype fern\nkey TAB\ntype fern\nkey RETURN\n", "fern"},
      {"a change from a password of twenty characters", "abcdefghijklmnopqrst",
       "type abcdefghijklmnopqrst\nkey TAB\ntype fern\nkey TAB\ntype fern\nkey RETURN\n", "fern"},
      {"a stored value is read as its first twenty", "abcdefghijklmnopqrst",
       "type abcdefghijklmnopqrst\nkey TAB\ntype fern\nkey TAB\ntype fern\nkey RETURN\n", "fern",
       "XYZ"},
      {"a first password typed longer than twenty", nullptr,
       "type abcdefghijklmnopqrstuvwxy\nkey TAB\ntype abcdefghijklmnopqrstuvwxy\nkey RETURN\n",
       "abcdefghijklmnopqrst"},
  };
  for (const Case& entry : cases) {
    Restart({});
    InstanceHandle = platform().instance();
    LoadSaverStrings();
    if (entry.stored != nullptr) StorePassword(entry.stored, entry.more);
    EXPECT_EQ(Run(entry.script), 1) << entry.what;
    EXPECT_EQ(StoredValue(), Encoded(entry.written)) << entry.what;
  }
}

TEST_F(ChangePasswordTest, EveryFieldTakesTwentyCharacters) {
  const std::string longer = "abcdefghijklmnopqrstuvwxy";
  const std::string twenty = longer.substr(0, 20);
  Run("type " + longer + "\nkey TAB\ntype " + longer + "\n" + kSnap + "key ESCAPE\n");
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(snapshots_[0].newText, twenty);
  EXPECT_EQ(snapshots_[0].retypeText, twenty);
  StorePassword("secret");
  Run("type " + longer + "\n" + kSnap + "key ESCAPE\n");
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(snapshots_[0].oldText, twenty);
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
  EXPECT_EQ(after.focusId, 104);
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
    EXPECT_EQ(after.focusId, 105) << retyped;
    EXPECT_EQ(StoredValue(), Encoded("secret"));
  }
}

TEST_F(ChangePasswordTest, HelpThatStartsIsQuitAtTheEnd) {
  struct Case {
    const char* end;
    std::string script;
    int result;
  };
  const Case cases[] = {
      // From New Password: Retype, then Cancel (OK is disabled), then Help.
      {"Cancel", "key TAB\nkey TAB\nkey TAB\nkey SPACE\nkey ESCAPE\n", 0},
      // Both entries, then on to Help by OK and Cancel, and back to OK.
      {"OK",
       "type x\nkey TAB\ntype x\nkey TAB\nkey TAB\nkey TAB\nkey SPACE\nkey shift+TAB\n"
       "key shift+TAB\nkey SPACE\n",
       1},
  };
  for (const Case& c : cases) {
    Restart({});
    InstanceHandle = platform().instance();
    LoadSaverStrings();
    ProvideHelpFile();
    EXPECT_EQ(Run(c.script), c.result) << c.end;
    ASSERT_EQ(HelpRequests().size(), 2u) << c.end;
    EXPECT_EQ(HelpRequests()[0].action, HelpRequest::Action::ShowTopic);
    EXPECT_EQ(HelpRequests()[0].context, 9000u);
    EXPECT_EQ(HelpRequests()[0].file, helpFolder_ / "control.hlp");
    EXPECT_EQ(HelpRequests()[1].action, HelpRequest::Action::Quit) << c.end;
    EXPECT_NE(HelpStarted, 0);
  }
}

TEST_F(ChangePasswordTest, HelpThatFailsLaterSendsNoQuit) {
  ProvideHelpFile();
  // Lets one request pass and fails the next: the first Space shows the topic, the second brings
  // up the box.
  Ctx().faults.Inject(Fault::WinHelp, 1, 1);
  // The second request fails: its message box comes, and is dismissed.
  // Both entries, then on to Help by OK and Cancel; back from Help to OK after the box.
  EXPECT_EQ(Run("type x\nkey TAB\ntype x\nkey TAB\nkey TAB\nkey TAB\nkey SPACE\nkey SPACE\n" +
                std::string(kSnap) + "key RETURN\nkey shift+TAB\nkey shift+TAB\nkey SPACE\n"),
            1);
  ASSERT_EQ(snapshots_.size(), 1u);
  EXPECT_EQ(snapshots_[0].filterCode, MSGF_MESSAGEBOX);
  // The failed request is not recorded, and no Quit follows on closing.
  ASSERT_EQ(HelpRequests().size(), 1u);
  EXPECT_EQ(HelpRequests()[0].action, HelpRequest::Action::ShowTopic);
  // The failure resets the flag that the first, successful request had set, which is why the
  // dialog ends without a quit.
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
  // SetWindowsHook returns the filter that was in place before; it is kept in PreviousHelpFilter,
  // and must be taken before the dialog runs.
  PreviousHelpFilter = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(&HelpKeyFilter));
  platform().Append("key F1\nkey ESCAPE\n");
  // Runs the real procedure without Run, because no snapshot is wanted and HelpKeyFilter is the
  // filter under test.
  DialogBox(InstanceHandle, MAKEINTRESOURCE(kChangePasswordTemplate), 0, &ChangePasswordDialogProc);
  // Takes the hook out again so that it does not outlast this test.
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
  for (WPARAM id : {WPARAM{106}, WPARAM{100}, WPARAM{3}, WPARAM{0xFFFF}}) {
    EXPECT_EQ(ChangePasswordDialogProc(dialog, WM_COMMAND, id, 0), 0) << id;
  }
  // With no help message registered, message 0 is no request for help.
  HelpMessage = 0;
  EXPECT_EQ(ChangePasswordDialogProc(dialog, 0, 0, 0), 0);
  EXPECT_EQ(HelpRequests().size(), 0u);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(StoredValue(), Encoded("secret"));
}

}  // namespace
}  // namespace win16
