// Focus and activation, inside the program and as the host takes the activation away and gives
// it back; the host's close and terminate requests; palette broadcasts.
#include "user/input.h"
#include "user/palette_events.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

// Checks which messages windows get, and in what order, as activation and focus move at the
// program's own request or the host's. Most tests start from the fixture's two overlapping
// top-level windows, of which the later made is active, then act once and compare what a message
// spy recorded with an exact list. Anything recorded during setup has to be cleared first, or it
// would show up in that list. Host requests come either as script lines or as events handed
// straight to the platform.
constexpr std::initializer_list<UINT> kActivationMessages = {
    WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_QUERYNEWPALETTE, WM_SETFOCUS, WM_KILLFOCUS};

// The windows are made in the order they are declared, so second_ is made last and starts out
// active. The constructor drains the queue and then clears the spy, so each test starts with an
// empty record.
class Activation : public UserTest {
 protected:
  Activation() : first_(MakeWindow({0, 0, 100, 100})), second_(MakeWindow({50, 50, 200, 200})) {
    Pump();
    spy_.Clear();
    spy_.Only(kActivationMessages);
  }
  // Answering 0 to WM_NCACTIVATE with a false wParam is how a window refuses to be deactivated.
  // The handler has no answer of its own for other messages.
  void Refuse(HWND window) {
    Handle(window, [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_NCACTIVATE && !wParam) return 0;
      return std::nullopt;
    });
  }
  const HWND first_;
  const HWND second_;
  MessageSpy spy_;
};

TEST_F(Activation, ActivatingAnotherWindowDeactivatesTheActiveOneFirst) {
  ASSERT_EQ(GetActiveWindow(), second_);
  // The old window hears everything about losing the activation before the new one hears anything,
  // and focus moves last. Each WM_ACTIVATE carries the other window in the low word of lParam, and
  // each focus message carries it in wParam.
  EXPECT_EQ(SetActiveWindow(first_), second_);
  EXPECT_TRUE(spy_.Matches({
      {second_, WM_NCACTIVATE, FALSE},
      {second_, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(first_, 0)},
      {first_, WM_QUERYNEWPALETTE},
      {first_, WM_NCACTIVATE, TRUE},
      {first_, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(second_, 0)},
      {second_, WM_KILLFOCUS, first_},
      {first_, WM_SETFOCUS, second_},
  }));
  EXPECT_EQ(GetWindow(first_, GW_HWNDFIRST), first_) << "raised to the top";
}

TEST_F(Activation, AWindowThatRefusesToLetGoStaysActive) {
  Refuse(second_);
  SetActiveWindow(first_);
  EXPECT_EQ(GetActiveWindow(), second_);
  // The refusal stops the sequence at its first message: first_ is told nothing and the focus
  // stays put.
  EXPECT_TRUE(spy_.Matches({{second_, WM_NCACTIVATE, FALSE}}));
}

TEST_F(Activation, FocusMovesWithKillFocusThenSetFocus) {
  const HWND child = MakeChild(first_, {0, 0, 10, 10});
  spy_.Clear();
  // Focusing a window inside the inactive window activates that window first.
  EXPECT_EQ(SetFocus(child), second_);
  EXPECT_EQ(GetActiveWindow(), first_);
  EXPECT_EQ(GetFocus(), child);
  // The focus moves twice: activation gives it to first_, then SetFocus passes it on to the child.
  // The call still returns second_, the holder before either step.
  EXPECT_TRUE(spy_.Matches({
      {second_, WM_NCACTIVATE, FALSE},
      {second_, WM_ACTIVATE, WA_INACTIVE},
      {first_, WM_QUERYNEWPALETTE},
      {first_, WM_NCACTIVATE, TRUE},
      {first_, WM_ACTIVATE, WA_ACTIVE},
      {second_, WM_KILLFOCUS, first_},
      {first_, WM_SETFOCUS, second_},
      {first_, WM_KILLFOCUS, child},
      {child, WM_SETFOCUS, first_},
  }));
  spy_.Clear();
  // With no window to receive the focus, the child's WM_KILLFOCUS carries 0 and no WM_SETFOCUS
  // follows.
  EXPECT_EQ(SetFocus(0), child);
  EXPECT_TRUE(spy_.Matches({{child, WM_KILLFOCUS, 0}}));
  EXPECT_EQ(GetActiveWindow(), first_) << "no focus leaves the activation where it was";
}

TEST_F(Activation, HidingOrDisablingTheFocusMovesIt) {
  const HWND child = MakeChild(first_, {0, 0, 10, 10});
  SetFocus(child);
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(GetFocus(), first_) << "a hidden child's focus goes to its parent";
  const HWND other = MakeChild(first_, {20, 0, 30, 10});
  SetFocus(other);
  // The fixture's spy does not record WM_ENABLE, so this part needs its own.
  MessageSpy spy;
  spy.Only({WM_ENABLE, WM_KILLFOCUS});
  // EnableWindow returns whether the window was disabled before the call, hence FALSE first and
  // TRUE on the repeat.
  EXPECT_FALSE(EnableWindow(other, FALSE));
  EXPECT_TRUE(EnableWindow(other, FALSE)) << "already disabled: no second WM_ENABLE";
  EXPECT_EQ(GetFocus(), 0);
  // Disabling leaves no window with the focus, unlike hiding, and the focus goes before WM_ENABLE
  // arrives.
  EXPECT_TRUE(spy.Matches({{other, WM_KILLFOCUS, 0}, {other, WM_ENABLE, FALSE}}));
}

TEST_F(Activation, TheHostTakesTheActivationAndGivesItBack) {
  // Both top-level windows hear WM_ACTIVATEAPP before the active one is deactivated. The zeros in
  // the later messages say that no window of this program takes over.
  Run("deactivate\n");
  EXPECT_TRUE(spy_.Matches({
      {second_, WM_ACTIVATEAPP, FALSE},
      {first_, WM_ACTIVATEAPP, FALSE},
      {second_, WM_NCACTIVATE, FALSE},
      {second_, WM_ACTIVATE, WA_INACTIVE, 0},
      {second_, WM_KILLFOCUS, 0},
  }));
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
  spy_.Clear();
  Run("activate\n");
  EXPECT_TRUE(spy_.Matches({
      {second_, WM_ACTIVATEAPP, TRUE},
      {first_, WM_ACTIVATEAPP, TRUE},
      {second_, WM_QUERYNEWPALETTE},
      {second_, WM_NCACTIVATE, TRUE},
      {second_, WM_ACTIVATE, WA_ACTIVE, 0},
      {second_, WM_SETFOCUS, 0},
  }));
  EXPECT_EQ(GetActiveWindow(), second_);
}

TEST_F(Activation, AWindowThatRefusesKeepsTheActivationWhenTheHostTakesIt) {
  Refuse(second_);
  Run("deactivate\n");
  // WM_ACTIVATEAPP has already gone to both windows when second_ refuses, so the refusal only
  // holds back WM_ACTIVATE and the loss of focus.
  EXPECT_TRUE(spy_.Matches({
      {second_, WM_ACTIVATEAPP, FALSE},
      {first_, WM_ACTIVATEAPP, FALSE},
      {second_, WM_NCACTIVATE, FALSE},
  }));
  EXPECT_EQ(GetActiveWindow(), second_);
  EXPECT_EQ(GetFocus(), second_);
  spy_.Clear();
  Run("deactivate\nactivate\n");
  // All four messages come from the activate. WM_SETFOCUS is not among them because the focus
  // never left second_.
  EXPECT_EQ(spy_.NumbersFor(second_),
            (std::vector<UINT>{WM_ACTIVATEAPP, WM_QUERYNEWPALETTE, WM_NCACTIVATE, WM_ACTIVATE}))
      << "a second deactivate changes nothing; activate tells the window again";
}

TEST_F(Activation, TheHostsCloseIsTheSystemCommandClose) {
  MessageSpy spy;
  spy.Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  // The request is only posted as WM_SYSCOMMAND, so nothing closes until the queue is pumped;
  // WM_CLOSE is then sent while that command is handled.
  AcceptHostEvent(HostEvent{.type = HostEvent::Type::Close, .window = first_});
  Pump();
  EXPECT_TRUE(spy.Matches({
      {first_, WM_SYSCOMMAND, SC_CLOSE, 0, Delivery::Posted},
      {first_, WM_CLOSE, 0, 0, Delivery::Sent},
      {first_, WM_DESTROY},
  }));
}

TEST_F(Activation, TerminateDestroysEveryWindowAndQuits) {
  struct Case {
    bool windowPostsQuit;
    WPARAM exitCode;
  };
  // Each pass makes its own windows, as the first terminate also destroys first_. An exit code
  // posted by a window during its destruction, 9 here, wins over the plain 0.
  for (const Case c : {Case{false, 0}, Case{true, 9}}) {
    const HWND window = MakeWindow({0, 0, 10, 10});
    const HWND owned = MakeWindow({0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, 0, window);
    if (c.windowPostsQuit) {
      Handle(window, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) PostQuitMessage(9);
        return std::nullopt;
      });
    }
    AcceptHostEvent(HostEvent{.type = HostEvent::Type::Terminate});
    // No pump comes before these checks: the windows are gone by the time the event has been
    // accepted.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(IsWindow(first_));
    MSG message;
    // GetMessage returns FALSE for WM_QUIT, whose wParam is the exit code. Taking it here also
    // keeps it out of the next pass.
    EXPECT_FALSE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.wParam, c.exitCode);
  }
}

TEST_F(Activation, APaletteChangeIsToldToEveryTopLevelWindow) {
  const HWND child = MakeChild(first_, {0, 0, 10, 10});
  MessageSpy spy;
  spy.Only({WM_PALETTECHANGED});
  SystemPaletteChanged(first_);
  // The window that caused the change is told as well, with its own handle in wParam, so a handler
  // can recognise its own change.
  EXPECT_TRUE(spy.Matches({
      {second_, WM_PALETTECHANGED, first_},
      {first_, WM_PALETTECHANGED, first_},
  }));
  EXPECT_TRUE(spy.NumbersFor(child).empty());
}

}  // namespace
}  // namespace win16
