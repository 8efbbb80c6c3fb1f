// The enter-password dialog and the wrong-password notice as the lock check runs them over the
// saver window: how they open, what they answer while they hold the activation, and the
// password's length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_resources.h"
#include "frame/saver_main.h"
#include "frame/saver_window.h"
#include "kernel/proc_instances.h"
#include "password/enter_password.h"
#include "password/password_encoding.h"
#include "show/saver_strings.h"
#include "support/dialog_fixture.h"
#include "support/module_state.h"

namespace win16 {
namespace {

// The active dialog at one moment, as the user sees it.
struct Snapshot {
  HWND dialog = 0;
  HWND owner = 0;
  RECT rect{};
  std::string caption;
  HICON icon = 0;
  UINT closeState = 0;
  bool visible = false;
  std::string typed;
};

// The script's line that takes a snapshot: F12 means nothing to the dialogs, and the test's
// filter swallows it.
constexpr const char* kSnap = "key F12\n";

class EnterPasswordTest : public ModuleTest {
 protected:
  EnterPasswordTest() { Open({}); }

  void Open(PlatformSetup setup) {
    Restart(std::move(setup));
    InstanceHandle = platform().instance();
    LoadSaverStrings();
    platform().WriteProfile("control.ini", "[ScreenSaver.Quorvellandine]\n=1\n");
    EXPECT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
  }

  // The encoding of `typed`, followed by `more`: a value longer than any encoding.
  void StorePassword(const std::string& typed, const std::string& more = "") {
    std::string encoded = typed;
    EncodePassword(encoded.data());
    encoded += more;
    platform().WriteProfile("control.ini",
                            "[ScreenSaver.Quorvellandine]\n=1\n"
                            "[ScreenSaver.Quorvella]\n=" +
                                encoded + "\n");
  }

  // The lock check's answer after `script`; every kSnap line in it adds a snapshot.
  WORD Ask(const std::string& script) {
    snapshots_.clear();
    ScopedMessageFilter filter([this](int, const MSG& message) -> DWORD {
      if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
      snapshots_.push_back(Take(GetActiveWindow()));
      return 1;
    });
    platform().Append(script);
    ClosePending = 1;  // as the close path sets it, so that the saver lets the dialog activate
    return ConfirmClose(SaverWindow);
  }

  static Snapshot Take(HWND dialog) {
    Snapshot shot;
    shot.dialog = dialog;
    shot.owner = GetWindow(dialog, GW_OWNER);
    GetWindowRect(dialog, &shot.rect);
    char text[64];
    GetWindowText(dialog, text, sizeof text);
    shot.caption = text;
    shot.icon = static_cast<HICON>(SendDlgItemMessage(dialog, 108, STM_GETICON, 0, 0));
    shot.closeState = GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
    shot.visible = IsWindowVisible(dialog) != 0;
    GetDlgItemText(dialog, 107, text, sizeof text);
    shot.typed = text;
    return shot;
  }

  std::vector<Snapshot> snapshots_;
};

TEST_F(EnterPasswordTest, OpensCentredOverTheSaverWithItsIconAndCloseGreyed) {
  // The template away from the corner, at an odd size in pixels (335 x 139), so that each half
  // rounds toward zero.
  ModuleDefinition module = TheModule();
  for (DialogTemplate& dialog : module.resources.dialogs) {
    if (dialog.id == kEnterPasswordTemplate) {
      dialog.x = 20;
      dialog.y = 10;
      dialog.width = 187;
      dialog.height = 69;
    }
  }
  Open({.module = module});
  std::strcpy(DialogCaptionBuffer, "Locked");
  EXPECT_EQ(Ask(std::string(kSnap) + "key ESCAPE\n"), 0);
  ASSERT_EQ(snapshots_.size(), 1u);
  const Snapshot& shot = snapshots_[0];
  EXPECT_EQ(shot.owner, SaverWindow);
  ASSERT_EQ(shot.rect.right - shot.rect.left, 335);
  ASSERT_EQ(shot.rect.bottom - shot.rect.top, 139);
  EXPECT_EQ(shot.rect.left, 320 - 167);
  EXPECT_EQ(shot.rect.top, 240 - 69);
  EXPECT_EQ(shot.caption, "Locked");
  EXPECT_EQ(shot.icon, LoadIcon(0, IDI_EXCLAMATION));
  EXPECT_NE(shot.icon, 0);
  EXPECT_EQ(shot.closeState, MF_GRAYED | MF_DISABLED);
  EXPECT_TRUE(shot.visible);
}

TEST_F(EnterPasswordTest, TheNoticeOpensOverTheDialogWithTheStopIcon) {
  const std::size_t instances = LiveProcInstanceCount();
  EXPECT_EQ(Ask("type wrong\n" + std::string(kSnap) + "key RETURN\n" + kSnap + "key RETURN\n"), 0);
  ASSERT_EQ(snapshots_.size(), 2u);
  const Snapshot& asked = snapshots_[0];
  const Snapshot& notice = snapshots_[1];
  EXPECT_EQ(asked.caption, "") << "the saver's caption text is empty";
  EXPECT_NE(notice.dialog, asked.dialog);
  EXPECT_EQ(notice.owner, asked.dialog);
  EXPECT_EQ(notice.icon, LoadIcon(0, IDI_HAND));
  EXPECT_EQ(notice.caption, "");
  EXPECT_TRUE(notice.visible);
  EXPECT_EQ(WrongPasswordDismissed, 1);
  EXPECT_EQ(WrongPasswordShowing, 0);
  EXPECT_EQ(LiveProcInstanceCount(), instances) << "both dialogs' procedure instances are freed";
}

TEST_F(EnterPasswordTest, ThePasswordHasUpToTwentyCharacters) {
  struct Case {
    const char* what;
    const char* stored;
    const char* typed;
    WORD answer;
    const char* field;      // what the field held
    const char* more = "";  // stored after the encoded password
  };
  const Case cases[] = {
      {"twenty", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", 1, "abcdefghijklmnopqrst"},
      {"the field takes no more", "abcdefghijklmnopqrst", "abcdefghijklmnopqrstuvwxy", 1,
       "abcdefghijklmnopqrst"},
      {"nineteen of twenty", "abcdefghijklmnopqrst", "abcdefghijklmnopqrs", 0,
       "abcdefghijklmnopqrs"},
      {"a stored value is read as its first twenty", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst",
       1, "abcdefghijklmnopqrst", "XYZ"},
  };
  for (const Case& c : cases) {
    Open({});
    StorePassword(c.stored, c.more);
    const std::string script = std::string("type ") + c.typed + "\n" + kSnap + "key RETURN\n";
    EXPECT_EQ(Ask(script + (c.answer == 0 ? "key RETURN\n" : "")), c.answer) << c.what;
    ASSERT_FALSE(snapshots_.empty());
    EXPECT_EQ(snapshots_[0].typed, c.field) << c.what;
  }
}

// While the dialog asks, it keeps the activation and the commands that would take it away;
// while its notice shows, the notice may take the activation and the window switching.
TEST_F(EnterPasswordTest, WhatTheDialogsAnswerWhileTheyHoldTheActivation) {
  const HWND dialog =
      CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, InstanceHandle, nullptr);
  constexpr int kHandle = -1;  // the dialog's own handle
  // The answers with the dialog's flag (WrongPasswordShowing, WrongPasswordDismissed) 0 and 1.
  struct Case {
    UINT message;
    WPARAM wParam;
    int flagClear, flagSet;
  };
  // Each case's answer from `procedure`, with `flag` clear and set.
  const auto expectAnswers = [&](auto procedure, const auto& cases, WORD& flag, const char* name) {
    for (const Case& c : cases) {
      for (WORD value : {0, 1}) {
        flag = value;
        const int expected = value != 0 ? c.flagSet : c.flagClear;
        EXPECT_EQ(procedure(dialog, c.message, c.wParam, 0),
                  expected == kHandle ? static_cast<BOOL>(dialog) : expected)
            << std::hex << c.message << " " << c.wParam << " " << name << " " << value;
      }
    }
  };
  const Case asking[] = {
      {WM_ACTIVATE, WA_INACTIVE, 1, 0},
      {WM_ACTIVATE, WA_ACTIVE, 0, 0},
      {WM_ACTIVATEAPP, FALSE, 1, 0},
      {WM_ACTIVATEAPP, TRUE, 0, 0},
      {WM_NCACTIVATE, FALSE, 1, 0},
      {WM_NCACTIVATE, TRUE, 0, 0},
      {WM_SYSCOMMAND, SC_NEXTWINDOW, kHandle, 0},
      {WM_SYSCOMMAND, SC_PREVWINDOW, kHandle, 0},
      {WM_SYSCOMMAND, SC_CLOSE, 1, 1},
      {WM_SYSCOMMAND, SC_TASKLIST, 1, 1},
      {WM_SYSCOMMAND, SC_HOTKEY, 1, 1},
      {WM_SYSCOMMAND, SC_MOVE, 0, 0},
      {WM_COMMAND, 3, 0, 0},
      {WM_PAINT, 0, 0, 0},
  };
  expectAnswers(EnterPasswordDialogProc, asking, WrongPasswordShowing, "showing");
  // The notice: before it is dismissed, and after.
  const Case notice[] = {
      {WM_NCACTIVATE, FALSE, 1, 0},
      {WM_NCACTIVATE, TRUE, 0, 0},
      {WM_ACTIVATE, WA_INACTIVE, 0, 0},
      {WM_SYSCOMMAND, SC_NEXTWINDOW, kHandle, kHandle},
      {WM_SYSCOMMAND, SC_PREVWINDOW, kHandle, kHandle},
      {WM_SYSCOMMAND, SC_TASKLIST, 1, 1},
      {WM_SYSCOMMAND, SC_HOTKEY, 1, 1},
      {WM_SYSCOMMAND, SC_CLOSE, 0, 0},
  };
  // A notice shown again holds the activation again.
  WrongPasswordDismissed = 1;
  WrongPasswordDialogProc(dialog, WM_INITDIALOG, 0, 0);
  EXPECT_EQ(WrongPasswordDismissed, 0);
  expectAnswers(WrongPasswordDialogProc, notice, WrongPasswordDismissed, "dismissed");
}

}  // namespace
}  // namespace win16
