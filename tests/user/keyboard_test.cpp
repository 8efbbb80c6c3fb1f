// Keys from the host: where they go, their parameters, the system forms, characters.
#include "user/input.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

// Feeds scripted keys to an emulated window and compares the messages it receives with exact
// lists. The fixture pumps away the messages of the window's creation before clearing its spy,
// then narrows the spy to six keyboard messages, so each list holds just what the test's own
// script caused. Most tests play their script through Run; the last one drives GetMessage and
// DispatchMessage itself in order to leave translation out.
constexpr LPARAM kAlt = 1 << 29;
constexpr LPARAM kWasDown = 1 << 30;
// 1 << 31 does not fit a signed int, so the top bit is written unsigned and cast. The low word is
// the repeat count: releasing a key under Alt gives 1 | kAlt | kWasDown | kUp, which is
// 0xE0000001.
constexpr LPARAM kUp = static_cast<LPARAM>(0x80000000u);

class Keyboard : public UserTest {
 protected:
  Keyboard() : window_(MakeWindow({0, 0, 100, 100})) {
    Pump();
    spy_.Clear();
    spy_.Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
  }
  const HWND window_;
  MessageSpy spy_;
};

TEST_F(Keyboard, AKeyGoesToTheFocusAndTypesItsCharacter) {
  // The second B goes down while B is still held, so it and its character carry kWasDown. The last
  // line lets go of B before Shift.
  Run("key A\nkeydown shift+B\nkeydown B\nkeyup shift+B\n");
  EXPECT_TRUE(spy_.Matches({
      {window_, WM_KEYDOWN, 'A', 1, Delivery::Posted},
      {window_, WM_CHAR, 'a', 1, Delivery::Posted},
      {window_, WM_KEYUP, 'A', 1 | kWasDown | kUp},
      {window_, WM_KEYDOWN, VK_SHIFT, 1},
      {window_, WM_KEYDOWN, 'B', 1},
      {window_, WM_CHAR, 'B', 1},
      {window_, WM_KEYDOWN, 'B', 1 | kWasDown},  // held: a repeat
      {window_, WM_CHAR, 'B', 1 | kWasDown},
      {window_, WM_KEYUP, 'B', 1 | kWasDown | kUp},
      {window_, WM_KEYUP, VK_SHIFT, 1 | kWasDown | kUp},
  }));
}

TEST_F(Keyboard, AltMakesTheSystemForms) {
  Run("key alt+A\n");
  EXPECT_TRUE(spy_.Matches({
      {window_, WM_SYSKEYDOWN, VK_MENU, 1 | kAlt},
      {window_, WM_SYSKEYDOWN, 'A', 1 | kAlt},
      {window_, WM_SYSCHAR, 'a', 1 | kAlt},
      {window_, WM_SYSKEYUP, 'A', 1 | kAlt | kWasDown | kUp},
      {window_, WM_SYSKEYUP, VK_MENU, 1 | kAlt | kWasDown | kUp},
  }));
}

TEST_F(Keyboard, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys) {
  // The window stays active without the focus. The lParam is then 1 without kAlt, which is how a
  // program tells these system keys from real Alt combinations.
  SetFocus(0);
  Run("key A\n");
  EXPECT_TRUE(spy_.Matches({
      {window_, WM_SYSKEYDOWN, 'A', 1},
      {window_, WM_SYSCHAR, 'a', 1},
      {window_, WM_SYSKEYUP, 'A', 1 | kWasDown | kUp},
  }));
}

TEST_F(Keyboard, AltF4ClosesTheTopLevelWindow) {
  // The focus sits in a child, so the close has to reach its top-level parent.
  const HWND child = MakeChild(window_, {0, 0, 10, 10});
  SetFocus(child);
  Run("key alt+F4\n");
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(Keyboard, KeyStateFollowsTheMessagesTaken) {
  std::vector<std::pair<bool, bool>> shiftAndA;  // held, as each message is handled
  Handle(window_, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
      shiftAndA.emplace_back(GetKeyState(VK_SHIFT) < 0, GetKeyState('A') < 0);
    }
    return std::nullopt;
  });
  // Four messages give four pairs: Shift down, A down, A up, Shift up. The first must not show A
  // as held, although its press is already on its way.
  Run("key shift+A\n");
  EXPECT_EQ(shiftAndA, (std::vector<std::pair<bool, bool>>{
                           {true, false}, {true, true}, {true, false}, {false, false}}));
  EXPECT_EQ(GetKeyState('A') & 1, 1) << "pressed once: toggled";
  // A second press flips the toggle bit back, so zero means neither held nor toggled.
  Run("key A\n");
  EXPECT_EQ(GetKeyState('A'), 0);
}

TEST_F(Keyboard, ACharacterWithoutAKeyComesAsWmChar) {
  AcceptHostEvent(HostEvent{.type = HostEvent::Type::Char, .character = 0xE9});
  Pump();
  EXPECT_TRUE(spy_.Matches({{window_, WM_CHAR, 0xE9, 1}}));
}

TEST_F(Keyboard, CharactersComeOnlyFromTranslation) {
  platform().Append("key Q\n");
  MSG message;
  // No TranslateMessage here, hence no WM_CHAR. Running out of script throws ScriptEnded, which is
  // the expected way out of this loop.
  try {
    while (GetMessage(&message, 0, 0, 0)) DispatchMessage(&message);
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(spy_.NumbersFor(window_), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

}  // namespace
}  // namespace win16
