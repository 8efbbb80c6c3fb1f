// A window's copy of the system menu: greying and disabling commands, reading their state back,
// and reverting to the default menu.
#include "user/user_fixture.h"

namespace win16 {
namespace {

using SystemMenuTest = UserTest;

TEST_F(SystemMenuTest, ACopyKeepsTheStatesItsCommandsAreGiven) {
  const HWND window = MakeWindow({0, 0, 100, 100}, WS_POPUP | WS_SYSMENU);
  const HMENU menu = GetSystemMenu(window, FALSE);
  ASSERT_NE(menu, 0);
  // Asking again must not make a second copy, or states set through one handle would be lost to
  // the other.
  EXPECT_EQ(GetSystemMenu(window, FALSE), menu) << "one copy for each window";
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), MF_ENABLED);
  // The return value is the state before the change, so each call here confirms what the previous
  // one left.
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), MF_ENABLED) << "the others stay";
  // No command has this number; both functions report that as -1, which GetMenuState returns
  // unsigned.
  EXPECT_EQ(GetMenuState(menu, 0x1234, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED), -1);

  // TRUE discards the copy and returns no handle. The old handle is tested before the next call
  // makes a new copy, which starts with everything enabled.
  EXPECT_EQ(GetSystemMenu(window, TRUE), 0);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "gone";
  EXPECT_EQ(GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND), MF_ENABLED);
}

}  // namespace
}  // namespace win16
