// DialogBox: making the dialog from its template, the modal loop and its message filter, the
// owner, and reaching controls by id.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/context.h"
#include "support/dialog_fixture.h"
#include "user/message_observer.h"
#include "user/window_tree.h"

namespace win16 {
namespace {

// Runs modal dialogs from one edit dialog template and checks what they return, what their message
// loop lets through, and how their controls read. Each test goes through RunDialog, which takes a
// script of keys and usually a hook that sees the dialog's messages. Checks on controls are made
// inside the hook at WM_INITDIALOG, because the controls exist only while the dialog does. With an
// empty script nothing else closes the dialog, so such a hook must end it or post a quit itself.
// The constructor restarts the platform with the template before each test.
class DialogBoxTest : public PlatformTest {
 protected:
  DialogBoxTest() { Restart(PlatformSetup{.module = ModuleWithDialogs({EditDialogTemplate()})}); }
};

// Ends the dialog with 7, a result that neither OK nor Cancel would give, before any input is
// read.
std::optional<BOOL> EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 7);
  return std::nullopt;
}

TEST_F(DialogBoxTest, FailsWithMinusOneAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    WORD templateId;
    std::optional<Fault> fault;
    // The number of window creations let through before the fault strikes. With 0 the dialog
    // window itself fails; with 3 the dialog and two controls are made and the third control
    // fails.
    int succeedFirst;
  } cases[] = {
      {"no such template", 999, std::nullopt, 0},
      {"the template cannot be loaded", kEditDialog, Fault::DialogTemplate, 0},
      {"the dialog window cannot be made", kEditDialog, Fault::CreateWindow, 0},
      {"the third control cannot be made", kEditDialog, Fault::CreateWindow, 3},
  };
  // A dialog left half made would raise this count, so it is compared again after each failure.
  const std::size_t windowsBefore = TopLevelWindows().size();
  for (const Case& c : cases) {
    if (c.fault) Ctx().faults.Inject(*c.fault, c.succeedFirst);
    bool initialised = false;
    const DialogRun run =
        RunDialog(platform(), c.templateId, "", [&](HWND, UINT message, WPARAM, LPARAM) {
          // Gathers over all messages whether WM_INITDIALOG ever came. A dialog that could not be
          // completed must fail before its procedure is asked to initialise it.
          initialised |= message == WM_INITDIALOG;
          return std::optional<BOOL>{};
        });
    // An injected fault must not stay armed for the next case.
    Ctx().faults.ClearAll();
    EXPECT_EQ(run.result, -1) << c.what;
    EXPECT_FALSE(initialised) << c.what;
    EXPECT_EQ(TopLevelWindows().size(), windowsBefore) << c.what;
  }
}

TEST_F(DialogBoxTest, EndDialogDuringInitialisationReturnsAtOnce) {
  // The script is empty, so the run can only finish if the loop notices that the dialog was ended
  // before the loop began.
  const DialogRun run = RunDialog(platform(), kEditDialog, "", EndAtOnce);
  EXPECT_EQ(run.result, 7);
}

TEST_F(DialogBoxTest, EveryMessageGoesThroughTheFilterWithDialogCodeFirst) {
  std::vector<int> codes;
  std::vector<UINT> filtered;
  std::vector<UINT> dispatched;
  const int observer =
      AddMessageObserver([&](HWND, UINT message, WPARAM, LPARAM, Delivery delivery) {
        // Sent messages bypass the queue and so the filter; only posted ones can be compared with
        // what the filter saw.
        if (delivery == Delivery::Posted) dispatched.push_back(message);
      });
  const ScopedMessageFilter filter([&](int code, const MSG& message) -> DWORD {
    codes.push_back(code);
    filtered.push_back(message.message);
    // Answering 1 keeps the message from the dialog: this Escape never arrives.
    return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE ? 1 : 0;
  });
  const DialogRun run = RunDialog(platform(), kEditDialog, "key ESCAPE\ntype 5\nkey RETURN\n");
  // The observer writes to this test's local vectors, so it has to go before they do.
  RemoveMessageObserver(observer);

  // Swallowing the Escape keeps the dialog open for the keys after it, so it ends with OK and the
  // typed text.
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.editTextAtEnd, "5");
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), MSGF_DIALOGBOX), std::ssize(codes));
  // Whatever reached a window from the queue had been through the filter, in the same order;
  // the Escape the filter swallowed reached none.
  std::size_t matched = 0;
  // Walks both lists to show that the dispatched messages occur in the filtered ones in the same
  // order. For filtered A, B, C and dispatched A, C the count goes 1, 1, 2 and ends at the size of
  // the dispatched list. The filtered list may be longer, as some messages go no further.
  for (UINT message : filtered) {
    if (matched < dispatched.size() && dispatched[matched] == message) ++matched;
  }
  EXPECT_EQ(matched, dispatched.size());
  // Three keys go down, but Escape is swallowed by the filter and Return is used up by the dialog
  // manager.
  EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), WM_KEYDOWN), 1);  // the "5"
}

TEST_F(DialogBoxTest, OwnerIsDisabledWhileTheDialogRunsAndActiveAfter) {
  WNDCLASS ownerClass{};
  ownerClass.lpfnWndProc = DefWindowProc;
  ownerClass.hInstance = platform().instance();
  ownerClass.lpszClassName = "TestOwner";
  ASSERT_NE(RegisterClass(&ownerClass), 0);
  // A popup without border or caption has its client area at its window corner, so (100, 50) is
  // also the origin for placing the dialog.
  const HWND owner = CreateWindow("TestOwner", "", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, 0, 0,
                                  platform().instance(), nullptr);
  ASSERT_NE(owner, 0);

  // Starts as true so that the test fails if the hook never gets to read it.
  bool enabledDuring = true;
  RECT dialogRect{};
  RECT dialogClient{};
  TEXTMETRIC font{};
  const DialogRun run = RunDialog(
      platform(), kEditDialog, "key ESCAPE\n",
      [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        // The cancel command is a moment when the dialog still exists and its owner is still
        // disabled.
        if (message == WM_COMMAND && wParam == IDCANCEL) {
          enabledDuring = IsWindowEnabled(owner);
          GetWindowRect(dialog, &dialogRect);
          GetClientRect(dialog, &dialogClient);
          const HDC dc = GetDC(dialog);
          // Text metrics come from the font selected into the device context, so the dialog's own
          // font is selected for the measurement and the previous one is put back before release.
          const HGDIOBJ previous = SelectObject(dc, SendMessage(dialog, WM_GETFONT, 0, 0));
          GetTextMetrics(dc, &font);
          SelectObject(dc, previous);
          ReleaseDC(dialog, dc);
        }
        return std::nullopt;
      },
      owner);
  EXPECT_EQ(run.result, IDCANCEL);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  // Placed in the owner's client coordinates, its client area the template's size in the units
  // of its font.
  const auto across = [&](int units) { return (units * font.tmAveCharWidth + 2) / 4; };
  // A vertical unit is an eighth of the font's height, a horizontal one a quarter of its average
  // width; the added 4 and 2 round to the nearest pixel. At a height of 13, 62 units are 806 / 8 =
  // 100.75, and (806 + 4) / 8 gives 101.
  const auto down = [&](int units) { return (units * font.tmHeight + 4) / 8; };
  EXPECT_EQ(dialogRect.left, 100 + across(34));
  EXPECT_EQ(dialogRect.top, 50 + down(32));
  EXPECT_EQ(dialogClient.right, across(175));
  EXPECT_EQ(dialogClient.bottom, down(62));
}

TEST_F(DialogBoxTest, QuitEndsTheDialogAndReachesTheProgramsLoop) {
  const DialogRun run =
      RunDialog(platform(), kEditDialog, "", [](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) PostQuitMessage(3);
        return std::optional<BOOL>{};
      });
  // The dialog returns 0, not the exit code. The quit itself must stay available, since the
  // GetMessage below stands for the program's own loop and expects to find it with code 3.
  EXPECT_EQ(run.result, 0);
  MSG message;
  EXPECT_FALSE(GetMessage(&message, 0, 0, 0));
  EXPECT_EQ(message.wParam, 3);
}

TEST_F(DialogBoxTest, ItemNumbersReadAsTheDialogShowsThem) {
  struct Case {
    const char* text;
    UINT value;
    // Numbers are 16 bits wide: 65535 is the largest that fits, and 65536 counts as no number at
    // all. The flag tells a real 0 from a failed reading, which also gives 0.
    BOOL translated;
  } cases[] = {{"0", 0, TRUE},    {"65535", 65535, TRUE}, {"65536", 0, FALSE}, {"", 0, FALSE},
               {" 12", 12, TRUE}, {"-1", 0, FALSE},       {"abc", 0, FALSE},   {"12a", 0, FALSE}};
  RunDialog(platform(), kEditDialog, "", [&](HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return std::optional<BOOL>{};
    for (const Case& c : cases) {
      SetDlgItemText(dialog, kEditId, c.text);
      // Neither TRUE nor FALSE, so a call that leaves the flag unwritten is noticed.
      BOOL translated = -1;
      EXPECT_EQ(GetDlgItemInt(dialog, kEditId, &translated, FALSE), c.value) << c.text;
      EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemText(dialog, kEditId, "-1");
    BOOL translated = FALSE;
    // Read as signed, -1 is accepted and comes back as its 16-bit pattern. The same text was
    // refused as unsigned above.
    EXPECT_EQ(GetDlgItemInt(dialog, kEditId, &translated, TRUE), 0xFFFF);
    EXPECT_TRUE(translated);
    // The flag is still TRUE from the call before, so FALSE afterwards shows that a missing
    // control clears it.
    EXPECT_EQ(GetDlgItemInt(dialog, 4321, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);

    char text[16];
    // The same 16 bits are written as -1 when signed and as 65535 when unsigned.
    SetDlgItemInt(dialog, kEditId, 0xFFFF, TRUE);
    GetDlgItemText(dialog, kEditId, text, sizeof text);
    EXPECT_STREQ(text, "-1");
    SetDlgItemInt(dialog, kEditId, 0xFFFF, FALSE);
    GetDlgItemText(dialog, kEditId, text, sizeof text);
    EXPECT_STREQ(text, "65535");
    // A buffer shorter than the text gets what fits and the terminating zero.
    EXPECT_EQ(GetDlgItemText(dialog, kEditId, text, 3), 2);
    EXPECT_STREQ(text, "65");
    EndDialog(dialog, 0);
    return std::optional<BOOL>{TRUE};
  });
}

TEST_F(DialogBoxTest, ControlsAreFoundByIdAndInTabOrder) {
  RunDialog(platform(), kEditDialog, "", [&](HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return std::optional<BOOL>{};
    const HWND edit = GetDlgItem(dialog, kEditId);
    const HWND ok = GetDlgItem(dialog, IDOK);
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    EXPECT_EQ(GetDlgCtrlID(edit), kEditId);
    EXPECT_EQ(GetDlgItem(dialog, 4321), 0);
    // Starting from no control gives the first tab stop. Going backwards from the edit, the search
    // wraps round to Cancel at the end.
    EXPECT_EQ(GetNextDlgTabItem(dialog, 0, FALSE), edit);
    EXPECT_EQ(GetNextDlgTabItem(dialog, edit, FALSE), ok);
    EXPECT_EQ(GetNextDlgTabItem(dialog, edit, TRUE), cancel);
    EXPECT_EQ(SendDlgItemMessage(dialog, kEditId, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    EndDialog(dialog, 0);
    return std::optional<BOOL>{TRUE};
  });
}

}  // namespace
}  // namespace win16
