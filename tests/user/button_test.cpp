// The push button: its pressed look while the mouse or Space holds it, and when that makes a
// click. The check box: what changes its check.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/dialog_fixture.h"

namespace win16 {
namespace {

constexpr LRESULT kPushed = 0x0004;

class PushButton : public PlatformTest {
 protected:
  PushButton() { Restart(PlatformSetup{.module = ModuleWithDialogs({EditDialogTemplate()})}); }

  // Runs the edit dialog with `script`, noting whether OK looked pressed when each message that
  // `watched` picks came (before it is handled), and the ids of the buttons clicked.
  struct Outcome {
    std::vector<bool> pushed;
    std::vector<WPARAM> clicks;
  };
  Outcome Run(std::function<std::string(HWND ok)> script, std::function<bool(const MSG&)> watched) {
    Outcome outcome;
    HWND ok = 0;
    const ScopedMessageFilter probe([&](int, const MSG& message) -> DWORD {
      if (ok != 0 && watched(message)) {
        outcome.pushed.push_back((SendMessage(ok, BM_GETSTATE, 0, 0) & kPushed) != 0);
      }
      return 0;
    });
    const DialogRun run = RunDialog(
        platform(), kEditDialog, "",
        [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<BOOL> {
          if (message == WM_INITDIALOG) {
            ok = GetDlgItem(dialog, IDOK);
            platform().Append(script(ok));
          }
          if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED && wParam != kEditId) {
            outcome.clicks.push_back(wParam);
          }
          return std::nullopt;
        });
    return outcome;
  }
};

TEST_F(PushButton, LooksPressedWhileTheMouseHoldsItInsideAndClicksOnReleaseInside) {
  const Outcome outcome = Run(
      [](HWND ok) {
        const RECT rect = ScreenRectOf(ok);
        return MoveToCentreOf(ok) + "press left\n" + MoveTo(rect.right + 20, rect.top) +
               MoveToCentreOf(ok) + MoveTo(rect.right + 20, rect.top) + "release left\n" +
               MoveToCentreOf(ok) + "click left\n";
      },
      [](const MSG& message) {
        return message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP;
      });
  // The move to it, the moves out, in and out again while held, the release outside (no click),
  // the move back, and the release of the click.
  EXPECT_EQ(outcome.pushed, (std::vector<bool>{false, true, false, true, false, false, true}));
  EXPECT_EQ(outcome.clicks, (std::vector<WPARAM>{IDOK}));
}

TEST_F(PushButton, SpaceOnTheFocusedButtonClicksWhenItGoesUp) {
  struct Case {
    const char* what;
    const char* keys;
    std::vector<WPARAM> clicks;
  } cases[] = {
      {"down and up", "key TAB\nkeydown SPACE\nkeyup SPACE\n", {IDOK}},
      {"focus moves away while down",
       "key TAB\nkeydown SPACE\nkey TAB\nkeyup SPACE\nkey ESCAPE\n",
       {IDCANCEL}},
  };
  const auto spaceUp = [](const MSG& message) {
    return message.message == WM_KEYUP && message.wParam == VK_SPACE;
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run([&](HWND) { return std::string(c.keys); }, spaceUp);
    EXPECT_EQ(outcome.clicks, c.clicks) << c.what;
    // Just before the Space goes up the button looks pressed, unless the focus has left it.
    EXPECT_EQ(outcome.pushed, std::vector<bool>{c.clicks == std::vector<WPARAM>{IDOK}}) << c.what;
  }
}

constexpr int kCheckBoxId = 300;  // `moveto 300` in the scripts below

// The edit dialog with a check box of `type` under the edit field.
ModuleDefinition ModuleWithCheckBox(DWORD type) {
  DialogTemplate dialog = EditDialogTemplate();
  dialog.items.push_back(DialogItem{"button", "Password protected", kCheckBoxId, 13, 27, 90, 10,
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | type});
  return ModuleWithDialogs({dialog});
}

// The check after each click of the box, and the dialog's result.
std::pair<std::vector<LRESULT>, int> RunCheckBox(const TestPlatform& platform, LRESULT initial,
                                                 std::string_view keys) {
  std::vector<LRESULT> checks;
  const DialogRun run = RunDialog(
      platform, kEditDialog, "",
      [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<BOOL> {
        const HWND box = GetDlgItem(dialog, kCheckBoxId);
        if (message == WM_INITDIALOG) {
          SendMessage(box, BM_SETCHECK, initial, 0);
          platform.Append("moveto 300\nclick left\n" + std::string(keys));
        }
        if (message == WM_COMMAND && wParam == kCheckBoxId && HIWORD(lParam) == BN_CLICKED) {
          checks.push_back(SendMessage(box, BM_GETCHECK, 0, 0));
        }
        return std::nullopt;
      });
  return {checks, run.result};
}

TEST(CheckBox, AnAutomaticBoxTogglesOnEveryClickAndSpaceAndEnterStillMeansOk) {
  TestPlatform platform(PlatformSetup{.module = ModuleWithCheckBox(BS_AUTOCHECKBOX)});
  // The click focuses the box; Space clicks it again; Enter goes to the default button.
  const auto [checks, result] = RunCheckBox(platform, 0, "key SPACE\nkey RETURN\n");
  EXPECT_EQ(checks, (std::vector<LRESULT>{1, 0}));
  EXPECT_EQ(result, IDOK);
}

TEST(CheckBox, APlainBoxKeepsTheCheckItIsGiven) {
  TestPlatform platform(PlatformSetup{.module = ModuleWithCheckBox(BS_CHECKBOX)});
  const auto [checks, result] = RunCheckBox(platform, 1, "key ESCAPE\n");
  EXPECT_EQ(checks, (std::vector<LRESULT>{1}));
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
}  // namespace win16
