// The edit control in a dialog, driven by scripted keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/dialog_fixture.h"

namespace win16 {
namespace {

constexpr WORD kFieldsDialog = 110;
constexpr int kPasswordId = 1002;
constexpr int kNarrowId = 1003;
// The virtual keys of the function keys follow each other, so ten after F1 is F11.
constexpr WORD kF11 = VK_F1 + 10;

// The edit dialog with a password field and a field that does not scroll beside the first.
DialogTemplate FieldsTemplate() {
  // The copy keeps the first edit field and the buttons, so scripts that end with Enter or Escape
  // work in this dialog too.
  DialogTemplate dialog = EditDialogTemplate();
  dialog.id = kFieldsDialog;
  dialog.items.push_back(Edit(kPasswordId, 13, 25, 24, ES_AUTOHSCROLL | ES_PASSWORD));
  // With no style bits the field lacks ES_AUTOHSCROLL, and its width then limits what can be
  // typed.
  dialog.items.push_back(Edit(kNarrowId, 60, 25, 24, 0));
  return dialog;
}

class EditControl : public PlatformTest {
 protected:
  EditControl() {
    Restart(PlatformSetup{.module = ModuleWithDialogs({EditDialogTemplate(), FieldsTemplate()})});
  }
};

// Makes a handler that fills the edit field on WM_INITDIALOG and then runs `more`, if there is
// one. Both are captured by copy because the handler outlives this call. The nullopt result leaves
// the first focus to the dialog, which selects the whole text.
DialogHandler StartWith(std::string text, std::function<void(HWND dialog)> more = {}) {
  return [text, more](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message == WM_INITDIALOG) {
      SetDlgItemText(dialog, kEditId, text.c_str());
      if (more) more(dialog);
    }
    return std::nullopt;
  };
}

// A 16-bit WM_COMMAND carries the control's id in wParam and the notification code in the high
// word of lParam. The codes stay in the order they came, so a test can compare whole sequences.
std::vector<WORD> EditNotifications(const DialogRun& run, int id = kEditId) {
  std::vector<WORD> codes;
  for (const MSG& command : run.commands) {
    if (command.wParam == id) codes.push_back(HIWORD(command.lParam));
  }
  return codes;
}

TEST_F(EditControl, KeysEditTheText) {
  // Each case starts with all of "hello" selected, so LEFT lands at 0 and RIGHT at 5. In the END,
  // LEFT, shift+LEFT case the caret goes to 4 and the selection covers 3 to 4, so the dash
  // replaces the second "l". Extending to HOME and back to END leaves an empty selection, and "!"
  // is appended.
  struct Case {
    const char* keys;
    const char* text;
  } cases[] = {
      {"key BACK\n", ""},  // the whole text is selected at the start
      {"key END\nkey BACK\n", "hell"},
      {"key HOME\nkey DELETE\n", "ello"},
      {"key LEFT\ntype X\n", "Xhello"},
      {"key RIGHT\ntype X\n", "helloX"},
      {"key HOME\nkey shift+RIGHT\nkey shift+RIGHT\ntype J\n", "Jllo"},
      {"key END\nkey LEFT\nkey shift+LEFT\ntype -\n", "hel-o"},
      {"key END\nkey shift+HOME\nkey shift+END\ntype !\n", "hello!"},
      {"key HOME\nkey BACK\nkey END\nkey DELETE\n", "hello"},
  };
  for (const Case& c : cases) {
    const DialogRun run = RunDialog(platform(), kEditDialog, std::string(c.keys) + "key RETURN\n",
                                    StartWith("hello"));
    EXPECT_EQ(run.editTextAtEnd, c.text) << c.keys;
  }
}

// A Cyrillic letter on a Russian layout: the key comes, its character has no byte.
TEST_F(EditControl, AKeyWhoseCharacterTheFieldCannotHoldTypesNothingAndBeeps) {
  platform().host().Queue(
      HostEvent{.type = HostEvent::Type::KeyDown, .virtualKey = 'A', .characterRefused = true});
  platform().host().Queue(HostEvent{.type = HostEvent::Type::KeyUp, .virtualKey = 'A'});
  const DialogRun run = RunDialog(platform(), kEditDialog, "type ab\nkey RETURN\n", StartWith(""));
  // The refused key leaves no character behind and does not disturb the typing, and it accounts
  // for the single beep.
  EXPECT_EQ(run.editTextAtEnd, "ab");
  EXPECT_EQ(platform().host().Beeps(), 1);
}

TEST_F(EditControl, SetSelChoosesWhatTypingReplaces) {
  LONG selection = 0;
  const DialogRun run =
      RunDialog(platform(), kEditDialog, "type X\nkey RETURN\n",
                [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
                  if (message != WM_INITDIALOG) return std::nullopt;
                  const HWND edit = GetDlgItem(dialog, kEditId);
                  // The text has to be set before the selection, because setting it puts the caret
                  // back at the start.
                  SetWindowText(edit, "hello");
                  // The ends are given in reverse, 3 then 1, and EM_GETSEL reports them in order
                  // as 1 and 3. Typing X then replaces the two characters between them: "h", "X",
                  // "lo".
                  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 1));
                  selection = SendMessage(edit, EM_GETSEL, 0, 0);
                  SetFocus(edit);  // a focus the program gives keeps the selection
                  // FALSE tells the dialog that the focus is already placed. With TRUE it would
                  // focus a control itself and select all its text, losing this selection.
                  return FALSE;
                });
  EXPECT_EQ(selection, MAKELONG(1, 3));
  EXPECT_EQ(run.editTextAtEnd, "hXlo");
}

TEST_F(EditControl, ClicksPlaceTheCaretAndADragSelects) {
  struct Case {
    const char* what;
    // The script is built from the field's screen rectangle, which is known only once the dialog
    // exists, so it is appended during WM_INITDIALOG.
    std::function<std::string(const RECT& field)> mouse;
    const char* text;
  } cases[] = {
      {"click left of the text",
       [](const RECT& f) { return MoveTo(f.left + 2, (f.top + f.bottom) / 2) + "click left\n"; },
       "Xhello"},
      {"click right of the text",
       [](const RECT& f) { return MoveTo(f.right - 3, (f.top + f.bottom) / 2) + "click left\n"; },
       "helloX"},
      {"drag over the text",
       [](const RECT& f) {
         const int y = (f.top + f.bottom) / 2;
         return MoveTo(f.left + 2, y) + "press left\n" + MoveTo(f.right - 3, y) + "release left\n";
       },
       "X"},
  };
  for (const Case& c : cases) {
    const DialogRun run =
        RunDialog(platform(), kEditDialog, "", StartWith("hello", [&](HWND dialog) {
                    // Cancel pressed and let go outside it takes the focus without a click, so the
                    // click in the field has to take the focus back.
                    platform().Append(MoveToCentreOf(GetDlgItem(dialog, IDCANCEL)) +
                                      "press left\n" + MoveTo(0, 0) + "release left\n" +
                                      c.mouse(ScreenRectOf(GetDlgItem(dialog, kEditId))) +
                                      "type X\nkey RETURN\n");
                  }));
    // The single clicks also show that focus gained by a click does not select the text: if it
    // did, X would replace "hello" and leave "X", as it does after the drag.
    EXPECT_EQ(run.editTextAtEnd, c.text) << c.what;
  }
}

TEST_F(EditControl, LimitTextCutsTypingAndSaysSo) {
  const DialogRun run = RunDialog(platform(), kEditDialog, "type abcdef\nkey RETURN\n",
                                  StartWith("", [](HWND dialog) {
                                    // Queued, as the password dialogs send it.
                                    PostMessage(GetDlgItem(dialog, kEditId), EM_LIMITTEXT, 3, 0);
                                  }));
  EXPECT_EQ(run.editTextAtEnd, "abc");
  const std::vector<WORD> codes = EditNotifications(run);
  // The code is looked for, not counted, since more than one of the refused characters d, e and f
  // may report it.
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
}

TEST_F(EditControl, DefaultLimitIsThirtyThousand) {
  int length = 0;
  // END drops the initial selection. Without it the first typed letter would replace the whole
  // text.
  RunDialog(platform(), kEditDialog, "key END\ntype abc\nkey RETURN\n",
            [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
              if (message == WM_INITDIALOG) {
                // 29999 characters leave room for one more: "a" goes in, "b" and "c" are refused,
                // and the length ends at 30000.
                SetDlgItemText(dialog, kEditId, std::string(29999, 'x').c_str());
              }
              if (message == WM_COMMAND && wParam == IDOK) {
                // The length is read when OK is clicked, while the edit control still exists.
                length = GetWindowTextLength(GetDlgItem(dialog, kEditId));
              }
              return std::nullopt;
            });
  EXPECT_EQ(length, 30000);
}

TEST_F(EditControl, NotifiesTheDialogOfFocusAndChanges) {
  const DialogRun run =
      RunDialog(platform(), kEditDialog, "type a\nkey LEFT\nkey TAB\nkey SPACE\n", StartWith("10"));
  // Typing "a" over the selected "10" counts as one change, so it gives one EN_UPDATE and
  // EN_CHANGE pair. LEFT moves the caret and reports nothing. TAB takes the focus away, and SPACE
  // then clicks the button that received it.
  EXPECT_EQ(EditNotifications(run),
            (std::vector<WORD>{EN_UPDATE, EN_CHANGE,  // the text set at the start
                               EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}));
}

TEST_F(EditControl, WithoutAutoScrollTypingStopsAtTheRightEdge) {
  struct Case {
    int id;
    bool allGoesIn;
  } cases[] = {{kNarrowId, false}, {kEditId, true}};
  for (const Case& c : cases) {
    std::string text;
    const DialogRun run =
        RunDialog(platform(), kFieldsDialog, "type 01234567890123456789\nkey RETURN\n",
                  [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
                    if (message == WM_INITDIALOG) SetFocus(GetDlgItem(dialog, c.id));
                    if (message == WM_COMMAND && wParam == IDOK) {
                      char buffer[64] = "";
                      GetDlgItemText(dialog, c.id, buffer, sizeof buffer);
                      text = buffer;
                    }
                    // FALSE for WM_INITDIALOG keeps the focus on the field chosen above; other
                    // messages go on to the default handling.
                    return message == WM_INITDIALOG ? std::optional<BOOL>{FALSE} : std::nullopt;
                  });
    const std::vector<WORD> codes = EditNotifications(run, c.id);
    const bool cut = std::find(codes.begin(), codes.end(), EN_MAXTEXT) != codes.end();
    if (c.allGoesIn) {
      EXPECT_EQ(text, "01234567890123456789");
      EXPECT_FALSE(cut);
    } else {
      // How many digits fit depends on the font, so the test sets bounds instead of an exact
      // length. The text must also be a prefix of what was typed, which shows that later digits
      // were refused and earlier ones kept.
      EXPECT_GT(text.size(), 2u);
      EXPECT_LT(text.size(), 20u);
      EXPECT_EQ(text, std::string("01234567890123456789").substr(0, text.size()));
      EXPECT_TRUE(cut);
    }
  }
}

// The colours of a window's client area, to compare two fields of one size.
std::vector<DWORD> ClientPixels(const Surface& screen, HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // The client area starts at (0, 0) in its own coordinates, while the surface is read in screen
  // coordinates, so the origin is converted first.
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::vector<DWORD> pixels;
  // Pixels are gathered row by row, so two fields of the same size compare equal only if each
  // pixel matches in place.
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const RGBQUAD color = screen.ColorAt(origin.x + x, origin.y + y);
      pixels.push_back(RGB(color.rgbRed, color.rgbGreen, color.rgbBlue));
    }
  }
  return pixels;
}

TEST_F(EditControl, PasswordFieldShowsStarsAndKeepsTheText) {
  // The filter captures this by reference and the dialog fills it in on WM_INITDIALOG, before the
  // scripted keys arrive.
  HWND dialogWindow = 0;
  std::vector<bool> looksLikeStars;
  // F12 compares the password field with a plain field showing "**"; F11 takes the mask away.
  const ScopedMessageFilter probe([&](int, const MSG& message) -> DWORD {
    if (message.message != WM_KEYDOWN) return 0;
    const HWND password = GetDlgItem(dialogWindow, kPasswordId);
    if (message.wParam == VK_F12) {
      looksLikeStars.push_back(
          ClientPixels(platform().screen(), password) ==
          ClientPixels(platform().screen(), GetDlgItem(dialogWindow, kEditId)));
      // A result of 1 marks the key as handled, so the dialog does not receive it.
      return 1;
    }
    if (message.wParam == kF11) {
      // A mask character of 0 makes the field show its real text, so the second F12 compares "ab"
      // with "**" and finds a difference.
      SendMessage(password, EM_SETPASSWORDCHAR, 0, 0);
      return 1;
    }
    return 0;
  });
  std::string kept;
  RunDialog(platform(), kFieldsDialog, "key F12\nkey F11\nkey F12\nkey ESCAPE\n",
            [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
              if (message == WM_INITDIALOG) {
                dialogWindow = dialog;
                SetDlgItemText(dialog, kEditId, "**");
                SetDlgItemText(dialog, kPasswordId, "ab");
                SetFocus(GetDlgItem(dialog, IDOK));  // no caret or selection in either field
                return FALSE;
              }
              if (message == WM_COMMAND && wParam == IDCANCEL) {
                char text[8] = "";
                // The text is read as Escape cancels the dialog. It must be the real "ab", since
                // the mask changes what is drawn and not what is stored.
                GetDlgItemText(dialog, kPasswordId, text, sizeof text);
                kept = text;
              }
              return std::nullopt;
            });
  EXPECT_EQ(looksLikeStars, (std::vector<bool>{true, false}));
  EXPECT_EQ(kept, "ab");
}

}  // namespace
}  // namespace win16
