// MessageBox: its buttons and keys, its own message-filter code, its owner, and its look.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/dialog_fixture.h"

namespace win16 {
namespace {

// Opens real message boxes and answers them with scripted input, checking the button that comes
// back. Tests that must act or look while a box is open install a message filter, which sees the
// messages of the box's own loop. F12 serves as their cue: the filter does its work on that key
// and returns 1 to swallow it, and returns 0 for everything else so the box handles it as usual.
class MessageBoxTest : public PlatformTest {
 protected:
  int Show(const char* script, UINT type, HWND owner = 0,
           const char* text = "Something happened.") {
    // The script has to be queued first, because MessageBox does not return until a button is
    // chosen.
    platform().Append(script);
    return MessageBox(owner, text, "Caption", type);
  }
};

// Tab moves from the first button to the second, so Tab and Space on MB_OKCANCEL press Cancel. In
// the MB_YESNO row the box must survive Escape: only then can Tab reach No and Return give IDNO.
TEST_F(MessageBoxTest, KeysChooseAButton) {
  struct Case {
    UINT type;
    const char* script;
    int result;
  } cases[] = {
      {MB_OK, "key RETURN\n", IDOK},
      {MB_OK, "key SPACE\n", IDOK},
      {MB_OK, "key ESCAPE\n", IDOK},  // Escape closes a box whose only button is OK
      {MB_OK | MB_ICONHAND, "key alt+F4\n", IDOK},
      {MB_OKCANCEL, "key RETURN\n", IDOK},
      {MB_OKCANCEL, "key ESCAPE\n", IDCANCEL},
      {MB_OKCANCEL, "key TAB\nkey SPACE\n", IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, "key RETURN\n", IDCANCEL},
      {MB_YESNO, "key ESCAPE\nkey TAB\nkey RETURN\n", IDNO},  // no Cancel: Escape does nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.script, c.type), c.result) << c.script;
  }
}

TEST_F(MessageBoxTest, AClickOnAButtonChoosesIt) {
  // The button's place is known only once the box exists, so the click is appended from inside the
  // box's loop, where the active window is the box.
  const ScopedMessageFilter clickCancel([&](int, const MSG& message) -> DWORD {
    if (message.message == WM_KEYDOWN && message.wParam == VK_F12) {
      HWND cancel = GetDlgItem(GetActiveWindow(), IDCANCEL);
      platform().Append(MoveToCentreOf(cancel) + "click left\n");
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(Show("key F12\n", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, RunsItsLoopWithTheMessageBoxCodeAndDisablesTheOwner) {
  WNDCLASS ownerClass{};
  ownerClass.lpfnWndProc = DefWindowProc;
  ownerClass.hInstance = platform().instance();
  ownerClass.lpszClassName = "TestOwner";
  RegisterClass(&ownerClass);
  const HWND owner = CreateWindow("TestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0,
                                  platform().instance(), nullptr);
  std::vector<int> codes;
  bool ownerEnabled = true;
  const ScopedMessageFilter filter([&](int code, const MSG&) -> DWORD {
    codes.push_back(code);
    // Starts true and turns false for good as soon as one message finds the owner disabled.
    ownerEnabled &= IsWindowEnabled(owner) != 0;
    return 0;
  });
  EXPECT_EQ(Show("key RETURN\n", MB_OK, owner), IDOK);
  // With no codes at all the count below would compare 0 with 0 and pass.
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), MSGF_MESSAGEBOX), std::ssize(codes));
  EXPECT_FALSE(ownerEnabled);
  // By the time the call returns the owner must be enabled and active again, ready for input.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxTest, CannotBeMadeGivesZero) {
  // A failed creation gives 0, which no button uses as its number; IDOK is 1.
  Ctx().faults.Inject(Fault::CreateWindow);
  EXPECT_EQ(MessageBox(0, "text", "caption", MB_OK), 0);
}

TEST_F(MessageBoxTest, LooksAsThePlatformDrewIt) {
  // Both tolerances are 0, so a single differing pixel fails. A mismatch is only recorded, and the
  // Escape after F12 still closes the box.
  const ScopedMessageFilter shot([&](int, const MSG& message) -> DWORD {
    if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
    EXPECT_TRUE(
        platform().ScreenMatchesGolden("message_box", GoldenTolerance{.channel = 0, .pixels = 0}));
    return 1;
  });
  EXPECT_EQ(Show("key F12\nkey ESCAPE\n", MB_OKCANCEL | MB_ICONEXCLAMATION, 0,
                 "The passwords you typed do not match.\nType the new password again in both "
                 "boxes, and mind the letters."),
            IDCANCEL);
}

// The boxes the password dialogs show: the stop icon over a text with an empty line in it, and
// OK alone with no text and no caption at all, as a saver that fills none of its texts shows.
TEST_F(MessageBoxTest, StopIconWithLineBreaksAndOkAloneWithEmptyTexts) {
  struct Case {
    const char* golden;
    const char* text;
    const char* caption;
    UINT type;
  };
  const Case cases[] = {
      {"message_box_stop",
       "The values for New Password and Retype New Password do not match.\n\nTry again.",
       "Change Password", MB_ICONHAND},
      {"message_box_empty", "", "", MB_OK},
  };
  for (const Case& entry : cases) {
    // Made anew on each pass, because it captures that pass's entry; it is gone before the next
    // box opens.
    const ScopedMessageFilter shot([&](int, const MSG& message) -> DWORD {
      if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
      EXPECT_TRUE(platform().ScreenMatchesGolden(entry.golden));
      return 1;
    });
    // Escape gives IDOK for both entries: MB_ICONHAND adds an icon but no button, so OK stands
    // alone there too.
    platform().Append("key F12\nkey ESCAPE\n");
    EXPECT_EQ(MessageBox(0, entry.text, entry.caption, entry.type), IDOK) << entry.golden;
  }
}

}  // namespace
}  // namespace win16
