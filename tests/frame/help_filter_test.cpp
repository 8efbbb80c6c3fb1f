// The F1 filter: which messages it takes, where the help message goes, what it passes on.
#include <gtest/gtest.h>

#include <vector>

#include "frame/saver_main.h"
#include "support/module_state.h"
#include "user/param_pointers.h"

namespace win16 {
namespace {

struct FilterCall {
  int code;
  UINT message;
};
// Kept outside the fixture because a hook is a plain function without a context of its own; the
// fixture's constructor empties it.
std::vector<FilterCall> passedOn;

// The filter installed before the F1 filter: it records what reaches it.
DWORD EarlierFilter(int code, WPARAM, LPARAM lParam) {
  const MSG* message = MessageFromHookParam(lParam);
  passedOn.push_back({code, message != nullptr ? message->message : UINT{0}});
  // Differs from the 0 and 1 that the F1 filter answers itself, so a 7 in a test shows that the
  // call was passed on and the earlier filter's answer handed back.
  return 7;
}

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class HelpFilterTest : public ModuleTest {
 protected:
  HelpFilterTest() {
    passedOn.clear();
    WNDCLASS plain{};
    plain.lpfnWndProc = &PlainWindowProc;
    plain.hInstance = platform().instance();
    plain.lpszClassName = "Plain";
    RegisterClass(&plain);
    SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(&EarlierFilter));
    HelpMessage = RegisterWindowMessage("ScreenSaver.Quorvellandine");
    // The order of the two hooks matters: SetWindowsHook returns the filter installed before, here
    // EarlierFilter, and HelpKeyFilter needs it to pass calls on.
    PreviousHelpFilter = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<FARPROC>(&HelpKeyFilter));
  }

  HWND Popup(HWND owner = 0) {
    return CreateWindow("Plain", "", WS_POPUP, 0, 0, 100, 100, owner, 0, platform().instance(),
                        nullptr);
  }
  HWND Child(HWND parent) {
    return CreateWindow("Plain", "", WS_CHILD, 0, 0, 10, 10, parent, 0, platform().instance(),
                        nullptr);
  }

  // Calls the F1 filter directly rather than through the message loop, with a message record on
  // the stack that lives until the filter returns.
  DWORD Filter(int code, HWND window, UINT message, WPARAM wParam) {
    MSG record{window, message, wParam, 0, 0, {}};
    PointerParam param(&record);
    return HelpKeyFilter(code, 0, param.value());
  }

  // The window the help message was posted to, or 0 when none was.
  HWND HelpPostedTo() {
    MSG message;
    // Takes one message at most, for whichever window it was posted to, and removes it, so a
    // second call would look for another.
    if (!PeekMessage(&message, 0, HelpMessage, HelpMessage, PM_REMOVE)) return 0;
    EXPECT_EQ(message.wParam, 0);
    EXPECT_EQ(message.lParam, 0);
    return message.hwnd;
  }
};

// Answering 1 means the key was taken: the help message goes to the dialog, not to the edit window
// that had the key, and the earlier filter hears nothing.
TEST_F(HelpFilterTest, F1InAControlGoesToTheDialogItself) {
  HWND dialog = Popup();
  HWND edit = Child(dialog);
  EXPECT_EQ(Filter(MSGF_DIALOGBOX, edit, WM_KEYDOWN, VK_F1), 1u);
  EXPECT_EQ(HelpPostedTo(), dialog);
  EXPECT_TRUE(passedOn.empty());
}

// The climb stops at the first window without the child style: a dialog's owner gets nothing.
TEST_F(HelpFilterTest, F1InAnOwnedDialogStaysWithTheDialog) {
  HWND dialog = Popup(Popup());
  HWND edit = Child(dialog);
  EXPECT_EQ(Filter(MSGF_DIALOGBOX, edit, WM_KEYDOWN, VK_F1), 1u);
  EXPECT_EQ(HelpPostedTo(), dialog);
}

TEST_F(HelpFilterTest, AChainOfChildrenOnlyReachesTheOutermostChild) {
  HWND top = Popup();
  HWND inner = Child(Child(top));
  // A top window that carries the child style has no parent: the climb ends on it.
  SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CHILD);
  EXPECT_EQ(Filter(MSGF_DIALOGBOX, inner, WM_KEYDOWN, VK_F1), 1u);
  EXPECT_EQ(HelpPostedTo(), top);
}

// Each call breaks one condition: a negative code, a key going up, another key, no window. All
// four must reach the earlier filter, and none may post the help message.
TEST_F(HelpFilterTest, PassesOnWhatIsNotF1DownInADialog) {
  HWND dialog = Popup();
  EXPECT_EQ(Filter(-1, dialog, WM_KEYDOWN, VK_F1), 7u);
  EXPECT_EQ(Filter(MSGF_DIALOGBOX, dialog, WM_KEYUP, VK_F1), 7u);
  EXPECT_EQ(Filter(MSGF_DIALOGBOX, dialog, WM_KEYDOWN, VK_F4), 7u);
  EXPECT_EQ(Filter(MSGF_DIALOGBOX, 0, WM_KEYDOWN, VK_F1), 7u) << "no window, no target";
  EXPECT_EQ(passedOn.size(), 4u);
  EXPECT_EQ(HelpPostedTo(), 0);
}

// Unlike the negative code above, these codes get 0 from the filter itself, so the earlier filter
// is not asked even when the key is F1.
TEST_F(HelpFilterTest, MessageBoxAndMenuCodesAreAnsweredWithoutPassingOn) {
  HWND dialog = Popup();
  EXPECT_EQ(Filter(MSGF_MESSAGEBOX, dialog, WM_KEYDOWN, VK_F1), 0u);
  EXPECT_EQ(Filter(MSGF_MENU, dialog, WM_KEYDOWN, VK_F1), 0u);
  EXPECT_EQ(Filter(5, dialog, WM_KEYDOWN, VK_RETURN), 0u);
  EXPECT_TRUE(passedOn.empty());
  EXPECT_EQ(HelpPostedTo(), 0);
}

}  // namespace
}  // namespace win16
