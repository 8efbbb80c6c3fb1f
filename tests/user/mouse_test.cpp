// The mouse: which window its messages go to, their parameters, double-clicks, activation by a
// click, the caption.
#include <tuple>

#include "support/dialog_fixture.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

// Moves and clicks a scripted mouse over windows at known places and checks what each window is
// told. Because the fixture's window starts at (10, 20), screen point (50, 40) becomes client
// point (40, 20). Mouse messages for the client area carry client coordinates, while hit tests and
// caption messages carry screen coordinates. The spy starts empty after the creation messages are
// pumped, and many tests narrow it further or make one of their own for a single step.
class Mouse : public UserTest {
 protected:
  // The window's client area starts at (10, 20).
  Mouse() : window_(MakeWindow({10, 20, 110, 70})) {
    Pump();
    spy_.Clear();
  }
  const HWND window_;
  MessageSpy spy_;
};

TEST_F(Mouse, MovesComeOnlyWhenThePositionChangesAfterHitTestAndCursor) {
  // The second move ends where the pointer already is and produces nothing, not even a hit test.
  Run(MoveTo(50, 40) + MoveTo(50, 40) + MoveTo(60, 45));
  EXPECT_TRUE(spy_.Matches({
      {window_, WM_NCHITTEST, 0, MAKELPARAM(50, 40), Delivery::Sent},
      {window_, WM_SETCURSOR, window_, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), Delivery::Sent},
      {window_, WM_MOUSEMOVE, 0, MAKELPARAM(40, 20), Delivery::Posted},
      {window_, WM_NCHITTEST, 0, MAKELPARAM(60, 45)},
      {window_, WM_SETCURSOR, window_, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
      {window_, WM_MOUSEMOVE, 0, MAKELPARAM(50, 25)},
  }));
}

TEST_F(Mouse, ButtonsCarryTheKeyFlags) {
  spy_.Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
             WM_MBUTTONDOWN, WM_MBUTTONUP});
  Run(MoveTo(20, 30) + "press left\nkeydown SHIFT\n" + MoveTo(21, 30) +
      "release left\nkeyup SHIFT\nclick right\nclick middle\n");
  // Screen (20, 30) less the window's origin (10, 20).
  const LPARAM at = MAKELPARAM(10, 10);
  const LPARAM next = MAKELPARAM(11, 10);
  // The flags describe the state after the event: a press includes its own button, a release no
  // longer does. Shift goes down while the left button is held, so the move carries both and the
  // release only MK_SHIFT.
  EXPECT_TRUE(spy_.Matches({
      {window_, WM_MOUSEMOVE, 0, at},
      {window_, WM_LBUTTONDOWN, MK_LBUTTON, at},
      {window_, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, next},
      {window_, WM_LBUTTONUP, MK_SHIFT, next},
      {window_, WM_RBUTTONDOWN, MK_RBUTTON, next},
      {window_, WM_RBUTTONUP, 0, next},
      {window_, WM_MBUTTONDOWN, MK_MBUTTON, next},
      {window_, WM_MBUTTONUP, 0, next},
  }));
}

TEST_F(Mouse, DoubleClicks) {
  WNDCLASS plain{};
  // The style stays zero, without CS_DBLCLKS, so a quick second press must arrive as an ordinary
  // one.
  plain.lpfnWndProc = DefWindowProc;
  plain.hInstance = platform().instance();
  plain.lpszClassName = "NoDoubleClicks";
  RegisterClass(&plain);
  const HWND withoutDoubleClicks = CreateWindow("NoDoubleClicks", "", WS_POPUP | WS_VISIBLE, 200,
                                                20, 100, 50, 0, 0, platform().instance(), nullptr);
  Pump();
  struct Case {
    const char* what;
    HWND window;
    std::string clicks;
    UINT second;  // what the second press becomes
  };
  // The loop starts each case on window_ at (50, 40). (54, 44) is therefore 4 pixels off on both
  // axes and still pairs, and (55, 40) is 5 off on one axis and does not. The time limit likewise
  // includes 500 ms itself.
  const Case cases[] = {
      {"500 ms apart", window_, "click left\nwait 500\nclick left\n", WM_LBUTTONDBLCLK},
      {"501 ms apart", window_, "click left\nwait 501\nclick left\n", WM_LBUTTONDOWN},
      {"4 pixels apart", window_, "click left\n" + MoveTo(54, 44) + "click left\n",
       WM_LBUTTONDBLCLK},
      {"5 pixels apart", window_, "click left\n" + MoveTo(55, 40) + "click left\n", WM_LBUTTONDOWN},
      {"another button", window_, "click left\nclick right\n", WM_RBUTTONDOWN},
      {"right button", window_, "click right\nclick right\n", WM_RBUTTONDBLCLK},
      {"class without CS_DBLCLKS", withoutDoubleClicks, "click left\nclick left\n", WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    RECT rect;
    GetWindowRect(c.window, &rect);
    // Far apart in time from the case before, so that no click pairs with an earlier one.
    Run("wait 1000\n" + MoveTo(rect.left + 40, rect.top + 20));
    MessageSpy spy;
    spy.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK});
    Run(c.clicks);
    // Stops the test here unless there were exactly two presses, since the next line reads the
    // second one.
    ASSERT_EQ(spy.Messages().size(), 2u) << c.what;
    EXPECT_EQ(MessageName(spy.Messages()[1].message), MessageName(c.second)) << c.what;
  }
  // A third press after a double-click starts a new pair.
  MessageSpy spy;
  spy.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  // Were each press compared only with the one before it, the third would be a double-click again.
  Run("wait 1000\n" + MoveTo(50, 40) + "click left\nclick left\nclick left\n");
  EXPECT_EQ(spy.NumbersFor(window_),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(Mouse, TheCaptureGetsEveryMoveInItsClientCoordinates) {
  SetCapture(window_);
  Run(MoveTo(5, 5));
  // (5, 5) less (10, 20) gives the negative pair. The full list holds the move alone: with the
  // capture set there is no hit test and no WM_SETCURSOR.
  EXPECT_TRUE(spy_.Matches({{window_, WM_MOUSEMOVE, 0, MAKELPARAM(-5, -15)}}));
  ReleaseCapture();
  spy_.Clear();
  Run(MoveTo(6, 6));
  EXPECT_TRUE(spy_.Messages().empty()) << "the desktop's area is no window of the program";
}

TEST_F(Mouse, TheCaptureEndsWithItsWindow) {
  const HWND child = MakeChild(window_, {0, 0, 20, 20});
  SetCapture(child);
  DestroyWindow(child);
  EXPECT_EQ(GetCapture(), 0);
}

// Each message handled knows where the cursor was when it was taken, a timer's too.
TEST_F(Mouse, GetMessagePosIsTheCursorWhenTheMessageWasTaken) {
  std::vector<std::pair<UINT, DWORD>> seen;
  Handle(window_, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_MOUSEMOVE || message == WM_TIMER) seen.emplace_back(message, GetMessagePos());
    return std::nullopt;
  });
  SetTimer(window_, 1, 100, nullptr);
  // The timer fires while the pointer rests at (50, 40). The last move ends outside the window and
  // without the capture, so it adds no third entry.
  Run(MoveTo(50, 40) + "wait 100\n" + MoveTo(0, 300));
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, DWORD>>{{WM_MOUSEMOVE, MAKELONG(50, 40)},
                                                       {WM_TIMER, MAKELONG(50, 40)}}));
  // With the capture the window hears of a move outside it, which lets the test compare positions
  // there.
  SetCapture(window_);
  Run(MoveTo(3, 310));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.back(), (std::pair<UINT, DWORD>{WM_MOUSEMOVE, MAKELONG(3, 310)}))
      << "screen coordinates, outside the window too";
}

TEST(Rectangles, PtInRectTakesLeftAndTopAndLeavesRightAndBottom) {
  const RECT rect{-21, 100, 10, 121};
  struct Case {
    POINT point;
    BOOL inside;
  };
  // The rectangle holds x from -21 to 9 and y from 100 to 120. The first two points are its
  // extreme corners; each of the other four lies just past one edge.
  for (const Case& c : {Case{{-21, 100}, TRUE}, Case{{9, 120}, TRUE}, Case{{10, 110}, FALSE},
                        Case{{0, 121}, FALSE}, Case{{-22, 110}, FALSE}, Case{{0, 99}, FALSE}}) {
    EXPECT_EQ(PtInRect(&rect, c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
  RECT copy{};
  EXPECT_TRUE(CopyRect(&copy, &rect));
  EXPECT_EQ(std::tie(copy.left, copy.top, copy.right, copy.bottom),
            std::tie(rect.left, rect.top, rect.right, rect.bottom));
}

TEST_F(Mouse, ADisabledChildsMessagesGoToItsParent) {
  const HWND child = MakeChild(window_, {0, 0, 20, 20});
  EnableWindow(child, FALSE);
  // Takes the messages of creating and disabling the child out of the way before the spy is
  // cleared.
  Pump();
  spy_.Clear();
  spy_.Only({WM_LBUTTONDOWN});
  // The child lies at the parent's client origin, so the point is (5, 5) in either one; only the
  // window handle shows who got the press.
  Run(MoveTo(15, 25) + "click left\n");
  EXPECT_TRUE(spy_.Matches({{window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)}}));
}

TEST_F(Mouse, ADisabledWindowGetsNoMouseMessages) {
  EnableWindow(window_, FALSE);
  spy_.Clear();
  Run(MoveTo(50, 40) + "click left\n");
  // One WM_SETCURSOR each for the move, the press and the release; none of them is followed by the
  // mouse message itself.
  EXPECT_EQ(spy_.NumbersFor(window_),
            (std::vector<UINT>{WM_SETCURSOR, WM_SETCURSOR, WM_SETCURSOR}));
  // HTERROR is negative and LOWORD is unsigned, so the word is turned back into a signed number
  // before the comparison.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(spy_.Messages()[0].lParam)), HTERROR);
}

TEST_F(Mouse, APressOnAnInactiveWindowActivatesItUnlessItSaysOtherwise) {
  struct Case {
    LRESULT answer;
    bool activated;
    bool delivered;
  };
  for (const Case c : {Case{MA_ACTIVATE, true, true}, Case{MA_ACTIVATEANDEAT, true, false},
                       Case{MA_NOACTIVATE, false, true}}) {
    const HWND other = MakeWindow({300, 300, 400, 400});
    // Each case needs window_ to be inactive, and a new window takes the activation; without that
    // no WM_MOUSEACTIVATE would be due.
    ASSERT_EQ(GetActiveWindow(), other);
    Handle(window_, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_MOUSEACTIVATE) return c.answer;
      return std::nullopt;
    });
    MessageSpy spy;
    spy.Only({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN});
    // The wait keeps this press from pairing with the one of the case before, which would turn it
    // into a double-click.
    Run("wait 1000\n" + MoveTo(50, 40) + "press left\n");
    std::vector<ExpectedMessage> expected{
        {window_, WM_MOUSEACTIVATE, window_, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)}};
    // The window losing the activation hears of it first, and each of the two is told the other's
    // handle.
    if (c.activated) {
      expected.push_back({other, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(window_, 0)});
      expected.push_back({window_, WM_ACTIVATE, WA_CLICKACTIVE, MAKELPARAM(other, 0)});
    }
    // MA_ACTIVATEANDEAT is the answer that activates the window but swallows the press.
    if (c.delivered) expected.push_back({window_, WM_LBUTTONDOWN, MK_LBUTTON});
    EXPECT_TRUE(spy.Matches(expected)) << c.answer;
    // Lets go only after the comparison, so that the next case starts with the button up.
    Run("release left\n");
    DestroyWindow(other);
  }
}

TEST_F(Mouse, TheCaptionHasNonClientMessagesAndItsSystemMenuBoxCloses) {
  const HWND captioned = MakeWindow({200, 100, 400, 200}, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  Pump();
  RECT rect;
  GetWindowRect(captioned, &rect);
  MessageSpy spy;
  spy.Only({WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, WM_SYSCOMMAND, WM_DESTROY});
  // The middle of the caption, then the system-menu box at its left end, twice.
  Run(MoveTo(300, 110) + "click left\n" + MoveTo(210, 110) + "click left\nclick left\n");
  // The caption click and the first one on the box are 90 pixels apart and do not pair; the two on
  // the box do. The double-click sends SC_CLOSE, whose default handling destroys the window, so no
  // button release follows.
  EXPECT_TRUE(spy.Matches({
      {captioned, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), MAKELPARAM(300, 110)},
      {captioned, WM_NCLBUTTONUP, static_cast<WPARAM>(HTCAPTION)},
      {captioned, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTSYSMENU)},
      {captioned, WM_NCLBUTTONUP, static_cast<WPARAM>(HTSYSMENU)},
      {captioned, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(HTSYSMENU)},
      {captioned, WM_SYSCOMMAND, SC_CLOSE},
      {captioned, WM_DESTROY},
  }));
}

}  // namespace
}  // namespace win16
