// The dialog manager's keyboard, driven by scripted keys: Tab order, Enter, Escape, Close, the
// default button and the frame that follows the focus.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/dialog_fixture.h"

namespace win16 {
namespace {

// Plays scripted keys into modal dialogs and checks which button command results, what text the
// edit holds at the end and which button has the default frame. The fixture loads three variants
// of the edit dialog, and each test picks one by its template id. A hook run at WM_INITDIALOG sets
// up the text, the default button or a disabled control before the first key arrives. Where a key
// should do nothing, the script goes on with one that closes the dialog, since otherwise the run
// would not end.
constexpr WORD kSkippingDialog = 101;
constexpr WORD kNoDefaultDialog = 102;
// These ids differ from IDOK (1) and IDCANCEL (2), so a wrongly pressed extra button would show up
// under its own number.
constexpr int kDisabledId = 3;
constexpr int kNoStopId = 4;

DialogTemplate SkippingTemplate() {
  DialogTemplate dialog = EditDialogTemplate();
  dialog.id = kSkippingDialog;
  // Inserting before item 3, the OK button, puts both extra buttons between the edit and OK in tab
  // order, so a Tab from the edit has to pass them.
  dialog.items.insert(dialog.items.begin() + 3,
                      {PushButton("Off", kDisabledId, 19, 22, WS_DISABLED),
                       PushButton("No stop", kNoStopId, 97, 22)});
  // Item 4 is the "No stop" button only after the insertion above; the index has to change if the
  // insertion does.
  dialog.items[4].style &= ~WS_TABSTOP;
  return dialog;
}

DialogTemplate NoDefaultTemplate() {
  DialogTemplate dialog = EditDialogTemplate();
  dialog.id = kNoDefaultDialog;
  // Without the insertion, item 3 is OK itself. Clearing BS_DEFPUSHBUTTON leaves style 0 in those
  // bits, an ordinary push button.
  dialog.items[3].style &= ~BS_DEFPUSHBUTTON;
  return dialog;
}

class DialogKeyboard : public PlatformTest {
 protected:
  DialogKeyboard() {
    Restart(PlatformSetup{.module = ModuleWithDialogs(
                              {EditDialogTemplate(), SkippingTemplate(), NoDefaultTemplate()})});
  }
};

// A known starting text lets the tests tell text that was kept ("10") from text that typing
// replaced.
std::optional<BOOL> ShowTen(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) SetDlgItemText(dialog, kEditId, "10");
  return std::nullopt;
}

// Commands that came from buttons (or from the dialog manager for them), without the edit's
// notifications.
std::vector<WPARAM> ButtonCommands(const DialogRun& run) {
  std::vector<WPARAM> ids;
  for (const MSG& command : run.commands) {
    // Order and repeats are kept, so comparing with a list of one id also proves that the button
    // was commanded exactly once.
    if (command.wParam != kEditId) ids.push_back(command.wParam);
  }
  return ids;
}

TEST_F(DialogKeyboard, KeysReachTheButtonsAndTheEdit) {
  struct Case {
    const char* script;
    int result;
    const char* text;
  } cases[] = {
      // The focus starts in the edit with its text selected, so typing replaces it.
      {"type 25\nkey RETURN\n", IDOK, "25"},
      {"key ESCAPE\n", IDCANCEL, "10"},
      {"key alt+F4\n", IDCANCEL, "10"},
      {"key TAB\nkey SPACE\n", IDOK, "10"},
      {"key TAB\nkey TAB\nkey SPACE\n", IDCANCEL, "10"},
      // Enter presses the focused button rather than the default one.
      {"key TAB\nkey TAB\nkey RETURN\n", IDCANCEL, "10"},
      {"key shift+TAB\nkey RETURN\n", IDCANCEL, "10"},
      // Round to the edit again: Tab selects its text anew.
      {"key TAB\nkey TAB\nkey TAB\ntype 7\nkey RETURN\n", IDOK, "7"},
      // The arrows move within the group of OK and Cancel.
      {"key TAB\nkey RIGHT\nkey SPACE\n", IDCANCEL, "10"},
      {"key TAB\nkey LEFT\nkey LEFT\nkey SPACE\n", IDOK, "10"},
  };
  // The focus moves on key down and wraps. In the last script Tab reaches OK, the first LEFT goes
  // round to Cancel, the second comes back to OK, and Space presses it.
  for (const Case& c : cases) {
    const DialogRun run = RunDialog(platform(), kEditDialog, c.script, ShowTen);
    EXPECT_EQ(run.result, c.result) << c.script;
    EXPECT_EQ(run.editTextAtEnd, c.text) << c.script;
    EXPECT_EQ(ButtonCommands(run), std::vector<WPARAM>{static_cast<WPARAM>(c.result)}) << c.script;
  }
}

TEST_F(DialogKeyboard, EnterSendsTheDefaultButtonsClick) {
  HWND ok = 0;
  const DialogRun run = RunDialog(platform(), kEditDialog, "key RETURN\n",
                                  [&](HWND dialog, UINT message, WPARAM, LPARAM) {
                                    if (message == WM_INITDIALOG) ok = GetDlgItem(dialog, IDOK);
                                    return std::optional<BOOL>{};
                                  });
  // The edit's notifications are recorded in the same list, so the OK command has to be searched
  // for.
  const auto click = std::find_if(run.commands.begin(), run.commands.end(),
                                  [](const MSG& command) { return command.wParam == IDOK; });
  ASSERT_NE(click, run.commands.end());
  // Enter yields the same command as a real click: the button's window in the low word of lParam
  // and BN_CLICKED in the high word.
  EXPECT_EQ(LOWORD(click->lParam), ok);
  EXPECT_EQ(HIWORD(click->lParam), BN_CLICKED);
}

TEST_F(DialogKeyboard, TabSkipsDisabledControlsAndControlsWithoutATabStop) {
  // One Tab from the edit passes over both extra buttons and lands on OK, so Space presses OK.
  const DialogRun forward = RunDialog(platform(), kSkippingDialog, "key TAB\nkey SPACE\n", ShowTen);
  EXPECT_EQ(ButtonCommands(forward), std::vector<WPARAM>{IDOK});
  // Shift+Tab must skip the same two buttons on the way back. Typing then replaces the edit's
  // text, which shows that the focus really returned there.
  const DialogRun backward = RunDialog(platform(), kSkippingDialog,
                                       "key TAB\nkey shift+TAB\ntype 3\nkey RETURN\n", ShowTen);
  EXPECT_EQ(backward.result, IDOK);
  EXPECT_EQ(backward.editTextAtEnd, "3");
}

// The low four bits of a button's style hold its kind, which tells a default push button from a
// plain one; the remaining bits are masked away.
int ButtonKind(HWND dialog, int id) {
  return GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x000F;
}

TEST_F(DialogKeyboard, SetDefIdMovesEnterAndTheFrameFollowsTheFocus) {
  struct Frames {
    int ok, cancel;
    bool operator==(const Frames&) const = default;
  };
  std::vector<Frames> seen;
  HWND dialogWindow = 0;
  const ScopedMessageFilter probe([&](int, const MSG& message) -> DWORD {
    // Tab moves the focus when it goes down, so by the time its key-up is fetched the frames have
    // settled and can be read.
    if (message.message == WM_KEYUP && message.wParam == VK_TAB) {
      seen.push_back({ButtonKind(dialogWindow, IDOK), ButtonKind(dialogWindow, IDCANCEL)});
    }
    return 0;
  });
  LONG defaultId = 0;
  const DialogRun run =
      RunDialog(platform(), kEditDialog, "key TAB\nkey TAB\nkey TAB\nkey RETURN\n",
                [&](HWND dialog, UINT message, WPARAM, LPARAM) {
                  if (message == WM_INITDIALOG) {
                    dialogWindow = dialog;
                    // Makes Cancel the default although the template marks OK, so the frame and
                    // Enter must follow the new id and not the template.
                    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
                    defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
                    // The first entry is taken before any key; the three Tabs add one each, which
                    // makes four.
                    seen.push_back({ButtonKind(dialog, IDOK), ButtonKind(dialog, IDCANCEL)});
                  }
                  return std::optional<BOOL>{};
                });
  // The reply holds the id in its low word and DC_HASDEFID in its high word, the mark that there
  // is a default.
  EXPECT_EQ(defaultId, MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(run.result, IDCANCEL);  // Enter from the edit goes to the new default
  // A focused button takes the frame from the default one, so it moves to OK while OK has the
  // focus. Back on the edit, which is no button, Cancel as the default has it again.
  const Frames cancelFramed{BS_PUSHBUTTON, BS_DEFPUSHBUTTON};
  const Frames okFramed{BS_DEFPUSHBUTTON, BS_PUSHBUTTON};
  // At the start, on OK, on Cancel, back on the edit.
  EXPECT_EQ(seen, (std::vector<Frames>{cancelFramed, okFramed, cancelFramed, cancelFramed}));
}

TEST_F(DialogKeyboard, ADisabledDefaultButtonTakesNoEnter) {
  const DialogRun run = RunDialog(platform(), kEditDialog, "key RETURN\nkey ESCAPE\n",
                                  [](HWND dialog, UINT message, WPARAM, LPARAM) {
                                    if (message == WM_INITDIALOG) {
                                      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
                                    }
                                    return std::optional<BOOL>{};
                                  });
  // Enter produced no command and left the dialog open, as the only command comes from the Escape
  // after it.
  EXPECT_EQ(ButtonCommands(run), std::vector<WPARAM>{IDCANCEL});
}

TEST_F(DialogKeyboard, WithoutADefaultButtonEnterMeansOk) {
  // Starts at -1, so that the 0 expected below must have come from the dialog.
  LONG defaultId = -1;
  const DialogRun run = RunDialog(platform(), kNoDefaultDialog, "key RETURN\n",
                                  [&](HWND dialog, UINT message, WPARAM, LPARAM) {
                                    if (message == WM_INITDIALOG) {
                                      defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
                                    }
                                    return std::optional<BOOL>{};
                                  });
  // With no default button the whole reply is 0, without the DC_HASDEFID mark, yet Enter still
  // gives IDOK.
  EXPECT_EQ(defaultId, 0);
  EXPECT_EQ(run.result, IDOK);
}

TEST_F(DialogKeyboard, CloseWithCancelDisabledDoesNothing) {
  const DialogRun run = RunDialog(platform(), kEditDialog, "key alt+F4\nkey RETURN\n",
                                  [](HWND dialog, UINT message, WPARAM, LPARAM) {
                                    if (message == WM_INITDIALOG) {
                                      EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
                                    }
                                    return std::optional<BOOL>{};
                                  });
  // Alt+F4 normally arrives as a cancel command. With Cancel disabled none is sent and the dialog
  // stays open, so Enter can still end it with OK.
  EXPECT_EQ(ButtonCommands(run), std::vector<WPARAM>{IDOK});
}

}  // namespace
}  // namespace win16
