// The saver window's dismissal rules, message by message.
#include <gtest/gtest.h>

#include "frame/saver_main.h"
#include "frame/saver_window.h"
#include "password/enter_password.h"
#include "show/saver_strings.h"
#include "support/module_state.h"

namespace win16 {
namespace {

class SaverWindowTest : public ModuleTest {
 protected:
  SaverWindowTest() {
    InstanceHandle = platform().instance();
    LoadString(InstanceHandle, kSaverNameString, SaverNameBuffer, kSaverNameSize);
    EXPECT_EQ(InitSaverWindow(InstanceHandle, 0, SW_SHOWNORMAL, nullptr), 1);
    DiscardQueue();
  }

  // The queued input (the mouse moves that setting the cursor makes) is dropped: each test
  // hands the window exactly the messages it looks at. Paints are handled as usual.
  void DiscardQueue() {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
      bool input = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
      input = input || (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
      if (!input) DispatchMessage(&message);
    }
  }

  void ProtectWithPassword() {
    platform().WriteProfile("control.ini", "[ScreenSaver.Quorvellandine]\n=1\n");
  }

  LRESULT Send(UINT message, WPARAM wParam = 0) {
    return DefaultSaverProc(SaverWindow, message, wParam, 0);
  }
  LRESULT MoveTo(SHORT x, SHORT y) {
    SetCursorPos(x, y);
    DiscardQueue();
    return Send(WM_MOUSEMOVE);
  }

  bool ClosePosted() {
    MSG message;
    return PeekMessage(&message, SaverWindow, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
  }
};

TEST_F(SaverWindowTest, IsATopmostBlackPopupOverTheWholeScreenWithoutACursor) {
  EXPECT_EQ(GetWindowLong(SaverWindow, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOPMOST));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(SaverWindow, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  RECT rect;
  GetWindowRect(SaverWindow, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 640);
  EXPECT_EQ(rect.bottom, 480);
  EXPECT_EQ(GetWindowTextLength(SaverWindow), 0);
  EXPECT_EQ(GetClassWord(SaverWindow, GCW_STYLE),
            CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS);
  EXPECT_EQ(GetClassWord(SaverWindow, GCW_HICON),
            LoadIcon(InstanceHandle, MAKEINTRESOURCE(kSaverIconId)));
  EXPECT_NE(GetClassWord(SaverWindow, GCW_HICON), 0);
  EXPECT_EQ(GetClassWord(SaverWindow, GCW_HBRBACKGROUND), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(GetClassWord(SaverWindow, GCW_HCURSOR), 0);
  // A cursor some other window chose goes as the saver is asked for its own.
  SetCursor(LoadCursor(0, IDC_ARROW));
  DefaultSaverProc(SaverWindow, WM_SETCURSOR, SaverWindow, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), 0);
}

TEST_F(SaverWindowTest, TheFirstMoveOnlyTakesTheReference) {
  MoveTo(100, 100);
  EXPECT_EQ(ReferenceTaken, 1);
  EXPECT_EQ(ReferencePoint.x, 100);
  EXPECT_EQ(ReferencePoint.y, 100);
  EXPECT_FALSE(ClosePosted());
}

TEST_F(SaverWindowTest, MovesOfMoreThanThreePixelsEndTheShow) {
  struct Case {
    SHORT dx, dy;
    bool ends;
  };
  const Case cases[] = {{3, 0, false}, {2, 1, false}, {-1, -2, false}, {0, 3, false},
                        {4, 0, true},  {2, 2, true},  {-4, 0, true},   {-2, -2, true}};
  for (const Case& entry : cases) {
    ReferenceTaken = 0;
    ClosePending = 0;
    MoveTo(200, 200);
    MoveTo(static_cast<SHORT>(200 + entry.dx), static_cast<SHORT>(200 + entry.dy));
    EXPECT_EQ(ClosePosted(), entry.ends) << entry.dx << ", " << entry.dy;
    EXPECT_EQ(ClosePending, entry.ends ? 1 : 0);
  }
}

TEST_F(SaverWindowTest, LosingTheActivationIsACursorCheck) {
  Send(WM_ACTIVATEAPP, FALSE);
  EXPECT_EQ(ReferenceTaken, 1) << "the first loss only takes the reference";
  EXPECT_FALSE(ClosePosted());
  // The cursor goes more than 3 pixels away without a move reaching the window.
  SetCursorPos(ReferencePoint.x + 2, ReferencePoint.y + 2);
  DiscardQueue();
  Send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_TRUE(ClosePosted());
  Send(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_EQ(ClosePending, 1);
}

TEST_F(SaverWindowTest, AKeyEndsTheShowWithoutAnyMove) {
  EXPECT_EQ(ConfirmClose(SaverWindow), 1) << "unprotected: allowed without a question";
  EXPECT_EQ(Send(WM_KEYDOWN, VK_SPACE), 0);
  EXPECT_TRUE(ClosePosted());
  EXPECT_EQ(ReferenceTaken, 0);
}

TEST_F(SaverWindowTest, AfterAnApprovedCloseInputAnswersZeroAndChecksNothingMore) {
  Send(WM_KEYDOWN, VK_SPACE);
  ASSERT_TRUE(ClosePosted());
  ProtectWithPassword();
  Ctx().faults.Inject(Fault::ProcInstance);  // a second check would refuse
  MoveTo(10, 10);
  EXPECT_EQ(MoveTo(300, 300), 0);
  EXPECT_EQ(Send(WM_KEYDOWN, 'A'), 0);
  EXPECT_EQ(Send(WM_LBUTTONDOWN), 0);
  EXPECT_FALSE(ClosePosted());
  EXPECT_EQ(ClosePending, 1);
}

TEST_F(SaverWindowTest, ACloseRefusedOnAMoveTakesANewReferenceNext) {
  ProtectWithPassword();
  Ctx().faults.Inject(Fault::ProcInstance);  // no password dialog can be made: refused
  MoveTo(100, 100);
  SetFocus(0);  // the refusal takes the focus back, wherever it went, for the keys to come
  MoveTo(110, 100);
  EXPECT_FALSE(ClosePosted());
  EXPECT_EQ(ClosePending, 0);
  EXPECT_EQ(ReferenceTaken, 0);
  EXPECT_EQ(GetFocus(), SaverWindow);
  MoveTo(120, 100);
  EXPECT_EQ(ReferenceTaken, 1);
  EXPECT_EQ(ReferencePoint.x, 120);
}

TEST_F(SaverWindowTest, ACloseRefusedAfterAKeyStaysArmed) {
  ProtectWithPassword();
  Ctx().faults.Inject(Fault::ProcInstance);
  MoveTo(100, 100);
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_FALSE(ClosePosted());
  EXPECT_EQ(ReferenceTaken, 1);
  EXPECT_EQ(ClosePending, 0);
}

class PasswordProtectedTest : public SaverWindowTest {
 protected:
  PasswordProtectedTest() { ProtectWithPassword(); }
};

TEST_F(PasswordProtectedTest, ACancelledPasswordKeepsTheShowAndTakesANewReference) {
  MoveTo(100, 100);
  platform().Append("key ESCAPE");
  MoveTo(110, 100);
  EXPECT_FALSE(ClosePosted());
  EXPECT_EQ(ClosePending, 0);
  EXPECT_EQ(ReferenceTaken, 0);
  EXPECT_TRUE(IsWindow(SaverWindow));
}

TEST_F(PasswordProtectedTest, TheRightPasswordEndsTheShow) {
  // No password stored: the empty entry is the right one.
  platform().Append("key RETURN");
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_TRUE(ClosePosted());
}

TEST_F(PasswordProtectedTest, AWrongPasswordKeepsTheShowArmed) {
  MoveTo(100, 100);
  platform().Append("type abc\nkey RETURN\nkey RETURN");  // the notice's OK too
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_FALSE(ClosePosted());
  EXPECT_EQ(ReferenceTaken, 1);
  EXPECT_EQ(WrongPasswordShowing, 0);
}

// A dialog that cannot be made asked nobody: the close is refused and the show stays armed,
// so the next input asks again.
TEST_F(PasswordProtectedTest, APasswordDialogThatCannotBeMadeRefusesTheClose) {
  for (Fault fault : {Fault::DialogTemplate, Fault::CreateDialog}) {
    Ctx().faults.Inject(fault, 0, 1);
    MoveTo(100, 100);
    Send(WM_KEYDOWN, VK_SPACE);
    EXPECT_FALSE(ClosePosted());
    EXPECT_EQ(ClosePending, 0);
    EXPECT_EQ(ReferenceTaken, 1);
    EXPECT_TRUE(IsWindow(SaverWindow));
    EXPECT_EQ(GetFocus(), SaverWindow);

    platform().Append("key RETURN");  // the next key asks; the empty entry is right
    Send(WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(ClosePosted());
    ClosePending = 0;
  }
}

TEST_F(SaverWindowTest, CloseAndScreenSaveCommandsAreRefusedOthersGetDefaultHandling) {
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_CLOSE), 0);
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
  EXPECT_TRUE(IsWindow(SaverWindow));
  // The low four bits belong to the platform: 0xF061 is still Close to its default handling.
  Send(WM_SYSCOMMAND, SC_CLOSE + 1);
  EXPECT_FALSE(IsWindow(SaverWindow));
}

TEST_F(SaverWindowTest, DeactivationIsRefusedWhileNoCloseIsPending) {
  EXPECT_EQ(Send(WM_NCACTIVATE, FALSE), 0);
  EXPECT_NE(Send(WM_NCACTIVATE, TRUE), 0);
  ClosePending = 1;
  EXPECT_NE(Send(WM_NCACTIVATE, FALSE), 0);
}

TEST_F(SaverWindowTest, ButtonsNudgeTheCursorThenEndTheShow) {
  struct Case {
    SHORT x, y, endX, endY;
  };
  // Held back on one side only, the move goes right all the same and ends on the edge.
  const Case cases[] = {{100, 100, 101, 99},
                        {639, 479, 638, 478},
                        {100, 0, 101, 0},
                        {639, 100, 639, 99},
                        {100, 479, 101, 478}};
  for (UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    for (const Case& entry : cases) {
      ClosePending = 0;
      SetCursorPos(entry.x, entry.y);
      DiscardQueue();
      Send(button);
      POINT cursor;
      GetCursorPos(&cursor);
      EXPECT_EQ(cursor.x, entry.endX) << entry.x << ", " << entry.y;
      EXPECT_EQ(cursor.y, entry.endY) << entry.x << ", " << entry.y;
      EXPECT_TRUE(ClosePosted());
    }
  }
}

}  // namespace
}  // namespace win16
