// The "cpArrow" spin control on the headless host: its halves, the codes each press sends, the
// repeat timing, the highlight following the cursor, and presses that end without their
// release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arrow/arrow_control.h"
#include "core/context.h"
#include "frame/saver_main.h"
#include "gdi/gdi_state.h"
#include "kernel/proc_instances.h"
#include "support/dialog_fixture.h"
#include "support/module_state.h"
#include "user/user_state.h"

namespace win16 {
namespace {

constexpr WORD kArrowId = 201;
constexpr LPCSTR kParentClass = "ArrowTestParent";

// One WM_VSCROLL as the parent got it: time is the tick count in milliseconds at its arrival,
// which the repeat test measures by.
struct Notice {
  WPARAM code;
  DWORD time;
  LPARAM lParam;
};

// Each test begins with one Start done by the constructor. A test that needs another calls Restart
// first, because Start expects the class registration to succeed and a second registration in the
// same module answers 0.
class ArrowControl : public ModuleTest {
 protected:
  ArrowControl() { Start({50, 50, 250, 200}); }
  // Cleared because the base class is torn down after notices_ is gone; a message reaching
  // ParentProc then finds null and records nothing.
  ~ArrowControl() override { current_ = nullptr; }

  // A parent window at `rect` with a 15 x 21 control whose window spans screen rows 100 to 120.
  void Start(RECT rect) {
    // Set before the parent window exists, so that ParentProc can record from its first message
    // on.
    current_ = this;
    notices_.clear();
    InstanceHandle = platform().instance();
    EXPECT_NE(RegisterArrowControlClass(InstanceHandle), 0);
    WNDCLASS parentClass{};
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = InstanceHandle;
    parentClass.hbrBackground = COLOR_WINDOW + 1;
    parentClass.lpszClassName = kParentClass;
    RegisterClass(&parentClass);
    parent_ =
        CreateWindow(kParentClass, "", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                     rect.right - rect.left, rect.bottom - rect.top, 0, 0, InstanceHandle, nullptr);
    // Child coordinates count from the parent's corner, so subtracting it puts the control at
    // screen (100, 100): for a parent at (50, 50) that is child position (50, 50).
    arrow_ = MakeArrow(100 - rect.left, 100 - rect.top, 15, 21);
    Run("");
  }

  HWND MakeArrow(int x, int y, int width, int height) {
    return CreateWindow(kArrowClassName, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent_,
                        kArrowId, InstanceHandle, nullptr);
  }

  // A window procedure has no object of its own, so it reaches the running fixture through
  // current_. Other messages, and WM_VSCROLL too, go on to the default procedure.
  static LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL && current_ != nullptr) {
      current_->notices_.push_back({wParam, GetTickCount(), lParam});
    }
    return DefWindowProc(window, message, wParam, lParam);
  }

  // Runs the message loop while `script` lasts; a button may stay down after it.
  void Run(const std::string& script) { platform().RunMessageLoop(script); }

  std::vector<WPARAM> Codes() const {
    std::vector<WPARAM> codes;
    for (const Notice& notice : notices_) codes.push_back(notice.code);
    return codes;
  }

  // Whether the half shows inverted, seen at a pixel of the face near its outer corner.
  bool Inverted(int half) {
    const int y = half == kUpperHalf ? 101 : 119;
    const RGBQUAD seen = platform().screen().ColorAt(101, y);
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    return seen.rgbRed != GetRValue(face) || seen.rgbGreen != GetGValue(face);
  }

  static inline ArrowControl* current_ = nullptr;
  HWND parent_ = 0;
  HWND arrow_ = 0;
  std::vector<Notice> notices_;
};

const std::string kOnUpper = MoveTo(107, 104);
const std::string kOnLower = MoveTo(107, 116);
// Row 110 belongs to neither half: the upper rectangle ends before it and the lower one starts at
// 111.
const std::string kOnSplitRow = MoveTo(107, 110);
// Right of the control, whose columns are 100 to 114, but still inside the usual parent, which
// reaches to column 249.
const std::string kOutside = MoveTo(160, 104);

// The middle is (top + bottom) / 2: (100 + 121) / 2 gives 110, and (-21 + 0) / 2 gives -10, where
// rounding down would give -11. The lower half starts one row further, at 111 and -9.
TEST_F(ArrowControl, TheHalvesSplitAtTheMiddleRowTruncatedTowardZero) {
  struct Case {
    RECT parent;  // the control lies at screen (100, 100) in every parent but the last
    SHORT top, bottom, upperBottom, lowerTop;
  };
  for (const Case& c :
       {Case{{50, 50, 250, 200}, 100, 121, 110, 111}, Case{{50, -150, 250, 0}, -21, 0, -10, -9}}) {
    Restart({});
    Start(c.parent);
    // Start aims at screen row 100, which is off this parent. Child row 129 in a parent whose top
    // is -150 gives the screen top -21, an odd negative sum that shows the direction of rounding.
    if (c.top < 0) MoveWindow(arrow_, 50, 129, 15, 21, TRUE);
    // The press works out the two rectangles, so they are read while it lasts.
    SendMessage(arrow_, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(UpperHalfRect.top, c.top);
    EXPECT_EQ(UpperHalfRect.bottom, c.upperBottom);
    EXPECT_EQ(LowerHalfRect.top, c.lowerTop);
    EXPECT_EQ(LowerHalfRect.bottom, c.bottom);
    EXPECT_EQ(UpperHalfRect.right - UpperHalfRect.left, 15) << "both halves are full width";
    SendMessage(arrow_, WM_LBUTTONUP, 0, 0);
  }
}

TEST_F(ArrowControl, EachPressSendsTheCodeOfItsButtonAndHalf) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<WPARAM> codes;
  };
  const Case cases[] = {
      {"left, upper", kOnUpper + "click left\n", {SB_LINEUP, SB_ENDSCROLL}},
      {"left, lower", kOnLower + "click left\n", {SB_LINEDOWN, SB_ENDSCROLL}},
      {"right, upper", kOnUpper + "click right\n", {SB_PAGEUP, SB_ENDSCROLL}},
      {"right, lower", kOnLower + "click right\n", {SB_PAGEDOWN, SB_ENDSCROLL}},
      {"Shift, left, upper", kOnUpper + "keydown SHIFT\nclick left\n", {SB_TOP, SB_ENDSCROLL}},
      {"Shift, left, lower", kOnLower + "keydown SHIFT\nclick left\n", {SB_BOTTOM, SB_ENDSCROLL}},
      {"Shift, right, upper",
       kOnUpper + "keydown SHIFT\nclick right\n",
       {SB_THUMBPOSITION, SB_ENDSCROLL}},
      {"Shift, right, lower",
       kOnLower + "keydown SHIFT\nclick right\n",
       {SB_THUMBTRACK, SB_ENDSCROLL}},
      {"left, the split row", kOnSplitRow + "click left\n", {SB_ENDSCROLL}},
      {"a quick second click is another press",
       kOnUpper + "click left\nclick left\n",
       {SB_LINEUP, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}},
      {"a click, then a Shift click, whose release sends nothing",
       kOnUpper + "click left\nkeydown SHIFT\nclick left\n",
       {SB_LINEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}},
  };
  for (const Case& c : cases) {
    Restart({});
    Start({50, 50, 250, 200});
    // Shift goes up only after the click, so it is held for both the press and the release.
    Run(c.script + "keyup SHIFT\n");
    EXPECT_EQ(Codes(), c.codes) << c.what;
    for (const Notice& notice : notices_) {
      // The 16-bit layout of a control's scroll message: the control's id in the low word, its
      // window handle in the high word.
      EXPECT_EQ(notice.lParam, MAKELPARAM(kArrowId, arrow_)) << c.what;
    }
  }
}

// The control's class does not ask for double clicks, so these messages have to be sent by hand.
TEST_F(ArrowControl, DoubleClickMessagesSendTheJumpPairOnTheHalvesOfTheLatestPress) {
  // The click sets the halves; the cursor is then left at row 150, below both, so the first
  // message sends the end code alone.
  Run(kOnUpper + "click left\n" + MoveTo(107, 150));
  notices_.clear();
  SendMessage(arrow_, WM_RBUTTONDBLCLK, 0, 0);  // the cursor of the message last taken: below
  Run(kOnUpper);
  SendMessage(arrow_, WM_RBUTTONDBLCLK, 0, 0);
  SendMessage(arrow_, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL, SB_TOP,
                                          SB_ENDSCROLL}));
  EXPECT_EQ(TrackedPress, 0) << "the pair tracks nothing";
}

TEST_F(ArrowControl, RepeatsComeAfter200MsThenEvery50Ms) {
  struct Case {
    const char* button;
    WPARAM code;  // of the press and every repeat
  };
  for (const Case& c : {Case{"left", SB_LINEUP}, Case{"right", SB_PAGEUP}}) {
    Restart({});
    Start({50, 50, 250, 200});
    // The 7 ms before the press put it off the multiples of 50, so the times show that repeats are
    // counted from the press and not from the clock's start.
    Run(kOnUpper + "wait 7\npress " + c.button + "\nwait 1000\nrelease " + c.button + "\n");
    // Repeats fall 200, 250 and so on up to 1000 ms after the press: (1000 - 200) / 50 + 1 = 17.
    // The last one comes at the same tick as the release, but before it.
    ASSERT_EQ(notices_.size(), 19u) << c.button;  // the press, 17 repeats in the second, the end
    const DWORD pressed = notices_.front().time;
    EXPECT_EQ(pressed, 7u);
    EXPECT_EQ(notices_[1].time - pressed, 200u);
    // Entry 1 is the first repeat, checked above, and entry 18 is the end code, so the 50 ms steps
    // are those into entries 2 to 17.
    for (std::size_t i = 2; i < 18; ++i) {
      EXPECT_EQ(notices_[i].time - notices_[i - 1].time, 50u) << "repeat " << i;
    }
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(notices_[i].code, c.code) << c.button << i;
    EXPECT_EQ(notices_.back().code, SB_ENDSCROLL);
    EXPECT_EQ(notices_.back().time, pressed + 1000);
    Run("wait 500\n");
    EXPECT_EQ(notices_.size(), 19u) << "nothing after the release";
  }
}

TEST_F(ArrowControl, TheHighlightAndTheRepeatsFollowTheCursor) {
  Run(kOnUpper + "press left\n");
  EXPECT_TRUE(Inverted(kUpperHalf));
  EXPECT_FALSE(Inverted(kLowerHalf));
  Run(kOnLower);
  EXPECT_FALSE(Inverted(kUpperHalf));
  EXPECT_TRUE(Inverted(kLowerHalf));
  // The first repeat falls due here and takes its code from the half now under the cursor, not
  // from the half that was pressed.
  Run("wait 200\n");
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_LINEDOWN}));

  Run(kOutside);
  EXPECT_FALSE(Inverted(kUpperHalf));
  EXPECT_FALSE(Inverted(kLowerHalf));
  // Long enough for two repeats, which find the cursor outside and send nothing.
  Run("wait 100\n");
  EXPECT_EQ(notices_.size(), 2u) << "nothing is sent off both halves";
  EXPECT_NE(RepeatThunk, nullptr) << "but the timer goes on";

  Run(kOnSplitRow);
  EXPECT_FALSE(Inverted(kUpperHalf) || Inverted(kLowerHalf));
  // One timer step with the cursor back on the upper half: the series resumes without a new press.
  Run(kOnUpper + "wait 50\n");
  EXPECT_TRUE(Inverted(kUpperHalf));
  Run("release left\n");
  EXPECT_FALSE(Inverted(kUpperHalf) || Inverted(kLowerHalf));
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_LINEDOWN, SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(RepeatThunk, nullptr);
  Run(kOnLower);
  EXPECT_FALSE(Inverted(kUpperHalf) || Inverted(kLowerHalf)) << "no press, no highlight";
}

TEST_F(ArrowControl, TheOtherButtonIsPassedOverDuringAPress) {
  Run(kOnUpper + "press left\npress right\nrelease right\n");
  // TrackedPress holds the button-down message of the press being followed, 0 when there is none;
  // the right button must not replace it.
  EXPECT_EQ(TrackedPress, WM_LBUTTONDOWN);
  EXPECT_TRUE(Inverted(kUpperHalf));
  Run("release left\n");
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(TrackedPress, 0);
}

TEST_F(ArrowControl, AShiftPressKeepsItsHighlightUntilTheReleaseWhichSendsNothing) {
  // The wait would bring repeats at 200 ms and after; a Shift press sends its code and the end at
  // once and has none.
  Run(kOnLower + "keydown SHIFT\npress left\nwait 500\n");
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_BOTTOM, SB_ENDSCROLL}));
  EXPECT_TRUE(Inverted(kLowerHalf));
  EXPECT_EQ(GetCapture(), arrow_);
  Run("release left\nkeyup SHIFT\n");
  EXPECT_EQ(notices_.size(), 2u);
  EXPECT_FALSE(Inverted(kLowerHalf));
  EXPECT_EQ(GetCapture(), 0);
}

// A destroyed control sends no end code, while one that only loses the capture still closes its
// series with SB_ENDSCROLL.
TEST_F(ArrowControl, APressWhoseControlGoesAwayOrLosesTheCaptureEndsAndTheNextOneWorks) {
  struct Case {
    const char* what;
    std::function<void()> interrupt;
    std::vector<WPARAM> codesAfter;
  };
  // The lambdas read arrow_ and parent_ when called, so they act on the windows that the round's
  // own Start made.
  const Case cases[] = {
      {"destroyed", [this] { DestroyWindow(arrow_); }, {SB_LINEUP}},
      {"capture taken", [this] { SetCapture(parent_); }, {SB_LINEUP, SB_ENDSCROLL}},
  };
  for (const Case& c : cases) {
    Restart({});
    Start({50, 50, 250, 200});
    Run(kOnUpper + "press left\n");
    c.interrupt();
    // Outlasts the 200 ms to the first repeat, so a timer left running would have its chance to
    // send something.
    Run("wait 300\nrelease left\n");
    EXPECT_EQ(Codes(), c.codesAfter) << c.what;
    EXPECT_EQ(TrackedPress, 0) << c.what;
    EXPECT_EQ(RepeatThunk, nullptr) << c.what;

    // In the second case the parent still holds the capture and would get the next click in the
    // control's place.
    ReleaseCapture();
    // The same child position as before, so that kOnLower still hits the new control.
    if (!IsWindow(arrow_)) arrow_ = MakeArrow(50, 50, 15, 21);
    notices_.clear();
    Run(kOnLower + "click left\n");
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL})) << c.what;
  }
}

// A press whose capture went while no timer ran ends when the next press comes.
TEST_F(ArrowControl, APressAfterTheCaptureWasLostStartsAfresh) {
  // A Shift press starts no repeat timer, so no timer step can notice that the capture goes.
  Run(kOnUpper + "keydown SHIFT\npress left\nkeyup SHIFT\n");
  SetCapture(parent_);
  ReleaseCapture();
  notices_.clear();
  // Accepted although the left press was never released: without the capture that press is over,
  // unlike the one in TheOtherButtonIsPassedOverDuringAPress.
  SendMessage(arrow_, WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(TrackedPress, WM_RBUTTONDOWN);
  SendMessage(arrow_, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_PAGEUP, SB_ENDSCROLL}));
}

// The press state is shared by all controls of the module, so the destruction of one must not end
// a press tracked on another. The second SB_LINEUP is the repeat at 200 ms.
TEST_F(ArrowControl, AnotherControlGoingAwayLeavesThePressAlone) {
  const HWND other = MakeArrow(50, 0, 15, 21);
  Run(kOnUpper + "press left\n");
  DestroyWindow(other);
  Run("wait 200\nrelease left\n");
  EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));
}

// The control answers what it handles with 0.
TEST_F(ArrowControl, AnswersItsMessagesWithZero) {
  Run(kOnUpper);
  // Each button-down is followed by its release, so no press stays open when the next one begins.
  for (UINT message : {WM_PAINT, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN,
                       WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK}) {
    EXPECT_EQ(SendMessage(arrow_, message, 0, 0), 0) << std::hex << message;
  }
}

// A release that reaches another spin control (sent to it) ends the press where it is tracked:
// that control lets the capture go, shows its plain look, sends the end and stops repeating.
TEST_F(ArrowControl, AReleaseAtAnotherControlEndsThePressOnTheTrackedOne) {
  const HWND other = MakeArrow(20, 20, 15, 21);
  Run(kOnUpper + "press left\n");
  // Sent directly, because a real release would go to the control holding the capture.
  SendMessage(other, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(TrackedPress, 0);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(RepeatThunk, nullptr);
  EXPECT_FALSE(Inverted(kUpperHalf));
  // The real button comes up only now, with the press already over, and must not add a second end
  // code.
  Run("wait 300\nrelease left\n");
  ASSERT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(HIWORD(notices_.back().lParam), arrow_) << "the end comes from the tracked control";
}

TEST_F(ArrowControl, APressWithoutARepeatTimerStillEndsItsSeries) {
  // Either failure leaves the press without repeats, which would otherwise come at 200, 250 and
  // 300 ms. When only the timer fails, the procedure instance made for it must still be freed.
  for (Fault fault : {Fault::SetTimer, Fault::ProcInstance}) {
    Restart({});
    Start({50, 50, 250, 200});
    Ctx().faults.Inject(fault);
    Run(kOnUpper + "press left\nwait 300\nrelease left\n");
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL}));
    EXPECT_EQ(RepeatThunk, nullptr);
    EXPECT_TRUE(User().timers.empty());
  }
}

// Brushes and pens live within one paint, a device context within a paint or a toggle, the
// repeat's procedure instance from the press to the release.
TEST_F(ArrowControl, PressesAndPaintsLeaveNothingBehind) {
  // Counted after Start has run, so what the windows themselves hold is part of the baseline.
  const std::size_t objects = Gdi().objects.size();
  const std::size_t contexts = Gdi().contexts.size();
  const std::size_t instances = LiveProcInstanceCount();
  for (const char* button : {"left", "right"}) {
    InvalidateRect(arrow_, nullptr, TRUE);
    // One round takes in a paint, repeats, a change of half and a release outside, so a leak in
    // one of these steps shows in the counts.
    Run(kOnUpper + "press " + button + "\nwait 300\n" + kOnLower + "wait 100\n" + kOutside +
        "release " + button + "\n");
  }
  EXPECT_EQ(Gdi().objects.size(), objects);
  EXPECT_EQ(Gdi().contexts.size(), contexts);
  EXPECT_EQ(LiveProcInstanceCount(), instances);
}

// A paint still owed when the press inverts a half does not take the highlight away.
TEST_F(ArrowControl, AHighlightOutlastsAPaintThatWasStillOwed) {
  Run(kOnUpper);
  InvalidateRect(arrow_, nullptr, TRUE);
  // Sent past the message loop, so the paint is still owed when the half is inverted; UpdateWindow
  // then carries out what remains of it. A plain face drawn over the inversion would lose the
  // highlight.
  SendMessage(arrow_, WM_LBUTTONDOWN, 0, 0);
  UpdateWindow(arrow_);
  EXPECT_TRUE(Inverted(kUpperHalf));
  SendMessage(arrow_, WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(Inverted(kUpperHalf));
}

TEST_F(ArrowControl, MakeArrowWidthOddWidensAnEvenControlByOnePixelOnTheRight) {
  struct Case {
    int width;
    SHORT answer;
    int widthAfter;
  };
  for (const Case& c : {Case{20, 0, 21}, Case{21, 1, 21}}) {
    // Child position (30, 40) in the parent at (50, 50) is screen (80, 90).
    MoveWindow(arrow_, 30, 40, c.width, 33, TRUE);
    Run("");
    EXPECT_EQ(MakeArrowWidthOdd(arrow_), c.answer) << c.width;
    // Widened without a repaint: the new column shows what was there until the next paint.
    Run("");
    // The first column right of the old width: an even control of 20 covers columns 80 to 99, so
    // column 100 is the one it gains.
    const RGBQUAD column = platform().screen().ColorAt(80 + c.width, 110);
    if (c.answer == 0) {
      EXPECT_EQ(column.rgbRed, GetRValue(GetSysColor(COLOR_WINDOW)));
    }
    RECT rect;
    GetWindowRect(arrow_, &rect);
    EXPECT_EQ(rect.left, 80) << c.width;
    EXPECT_EQ(rect.top, 90) << c.width;
    EXPECT_EQ(rect.right - rect.left, c.widthAfter) << c.width;
    EXPECT_EQ(rect.bottom - rect.top, 33) << c.width;
  }
}

TEST_F(ArrowControl, RegistersItsClassOnceAndAnswersZeroWhenRefused) {
  // Redrawn whole on resizing, without double clicks, with the arrow cursor on the window's
  // colour.
  EXPECT_EQ(GetClassWord(arrow_, GCW_STYLE), CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(GetClassWord(arrow_, GCW_HCURSOR), LoadCursor(0, IDC_ARROW));
  // Needed beside the comparison above, which would also hold if both cursors were 0.
  EXPECT_NE(GetClassWord(arrow_, GCW_HCURSOR), 0);
  EXPECT_EQ(GetClassWord(arrow_, GCW_HICON), 0);
  EXPECT_EQ(GetClassWord(arrow_, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
  EXPECT_EQ(RegisterArrowControlClass(InstanceHandle), 0) << "already registered";
  // A fresh module, since in the old one the answer would be 0 merely because the class exists.
  Restart({});
  Ctx().faults.Inject(Fault::RegisterClass);
  // Start has not run since the restart, so the instance comes from the platform and not from
  // InstanceHandle.
  EXPECT_EQ(RegisterArrowControlClass(platform().instance()), 0);
}

// Two sizes side by side, plain, then the larger one pressed on each half.
TEST_F(ArrowControl, LooksLikeItsReferences) {
  Restart(PlatformSetup{.screen = {100, 80, 8}});
  Start({0, 0, 100, 80});
  // Start places the control at (100, 100), outside this 100 x 80 parent, so it is moved into
  // view.
  MoveWindow(arrow_, 10, 10, 15, 21, TRUE);
  const HWND large = MakeArrow(40, 10, 31, 51);
  Run("");
  EXPECT_TRUE(platform().WindowMatchesGolden(parent_, "arrow_plain"));
  // The large control covers rows 10 to 60 and splits at (10 + 61) / 2 = 35, so row 20 is in its
  // upper half and row 50 in its lower.
  Run(MoveTo(55, 20) + "press left\n");
  EXPECT_TRUE(platform().WindowMatchesGolden(parent_, "arrow_pressed_upper"));
  Run(MoveTo(55, 50));
  EXPECT_TRUE(platform().WindowMatchesGolden(parent_, "arrow_pressed_lower"));
  Run("release left\n");
  // The same picture as before the press: inverting a half twice must restore it exactly.
  EXPECT_TRUE(platform().WindowMatchesGolden(parent_, "arrow_plain"));
  DestroyWindow(large);
}

}  // namespace
}  // namespace win16
