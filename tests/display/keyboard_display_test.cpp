// Every keyboard on a real display: for each layout a password is set through Tessera's
// dialog (the SDL host) with real key strokes, and the same strokes unlock its saver (the xcb
// host, password protection on) while fewer do not; characters the platform's set lacks type
// nothing and ring the bell, in the dialog and in the lock; and any key ends the saver.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/bell_counter.h"
#include "display/fake_keyboard.h"
#include "display/program_on_display.h"
#include "password/enter_password.h"
#include "password/password_encoding.h"

namespace win16 {
namespace {

// X key codes (evdev's + 8): what a finger presses, whatever the layout makes of it.
constexpr int kEscape = 9, kOne = 10, kTwo = 11, kThree = 12, kFour = 13, kSeven = 16, kNine = 18,
              kZero = 19, kMinus = 20, kTab = 23, kQ = 24, kW = 25, kE = 26, kP = 33, kReturn = 36,
              kA = 38, kS = 39, kF = 41, kG = 42, kH = 43, kJ = 44, kK = 45, kQuote = 48,
              kGrave = 49, kLeftShift = 50, kB = 56, kC = 54, kX = 53, kM = 58, kLeftAlt = 64,
              kSpace = 65, kKeypadPlus = 86, kKeypadOne = 87, kKeypadTwo = 88, kKeypadThree = 89,
              kRightAlt = 108, kCapsLock = 66, kNumLock = 77;

Stroke Shift(int key) {
  return Stroke{key, {kLeftShift}};
}
Stroke AltGr(int key) {
  return Stroke{key, {kRightAlt}};
}
// The next layout, with the option grp:alt_shift_toggle.
const Stroke kNextLayout{kLeftShift, {kLeftAlt}};

std::vector<Stroke> Keys(std::initializer_list<int> keys) {
  std::vector<Stroke> strokes;
  for (int key : keys) strokes.push_back(Stroke{key});
  return strokes;
}

std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Layout {
  const char* what;
  const char* layouts;
  const char* variants;
  const char* options;
  bool numLock;
  std::vector<Stroke> strokes;
  std::string typed;  // the Windows-1252 bytes the strokes type
  int refused;        // strokes whose character has no byte there
};

std::string Encoded(const std::string& typed) {
  char text[kPasswordLength + 1] = {};
  std::strncpy(text, typed.c_str(), kPasswordLength);
  EncodePassword(text);
  return text;
}

class KeyboardOnDisplay : public ProgramDisplayTest {
 protected:
  void SetUp() override {
    ProgramDisplayTest::SetUp();
    if (IsSkipped()) return;
    // Dead keys compose by the table of a UTF-8 locale, whatever the machine's says.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    bells_.emplace(x().display());
    keys_.emplace(x().display());
  }
  void TearDown() override { unsetenv("LC_ALL"); }

  void UseLayout(const Layout& layout) {
    x().Run({"setxkbmap", "-layout", layout.layouts, "-variant", layout.variants, "-option", "",
             "-option", layout.options});
  }

  // Whether the bells rung come to `count` in time, and stop there.
  ::testing::AssertionResult BellsReach(int count) {
    PollUntil([&] { return bells_->Count() >= count; });
    const int rung = bells_->Count();
    if (rung == count) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << rung << " bells, not " << count;
  }

  // Gives the keyboard to the window titled `title`, as a click on it would.
  void Focus(const std::string& title) {
    const std::vector<std::string> windows = WindowsTitled(title);
    ASSERT_FALSE(windows.empty()) << "no window " << title;
    x().Xdotool({"windowfocus", "--sync", windows.front()});
  }

  // Sets the password through Tessera's dialog: Set Password..., the strokes in both fields,
  // OK; then Cancel leaves the dialog (protection is on already).
  void SetPassword(const std::vector<Stroke>& strokes) {
    runner.WriteProfile("control.ini", "[ScreenSaver.Tessera]\nTenths=99\nProtected=1\n");
    RunningProgram dialog = Start({"/c"}, TESSERA_EXE);
    Focus("Tessera");
    keys_->Type(Keys({kTab, kTab, kSpace}));
    Focus("Change Password");
    keys_->Type(strokes + Keys({kTab}) + strokes + Keys({kReturn}));
    EXPECT_TRUE(PollUntil([&] {
      return x().Run({"xdotool", "search", "--name", "^Change Password$"}).status != 0;
    })) << "the change-password dialog did not end";
    Focus("Tessera");
    keys_->Type(Keys({kEscape}));
    const std::optional<RunResult> ended = dialog.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "the dialog did not end";
    EXPECT_EQ(ended->status, 1) << *ended;
  }

  std::string StoredPassword() {
    const std::string settings = runner.ReadProfile("control.ini").value_or("");
    const std::size_t at = settings.find("\nPassword=");
    if (at == std::string::npos) return "(none)";
    const std::size_t from = at + std::strlen("\nPassword=");
    return settings.substr(from, settings.find('\n', from) - from);
  }

  // The saver covers the screen and has taken the keyboard, so that keys reach it.
  ::testing::AssertionResult SaverHoldsTheKeyboard() {
    if (!PollUntil([&] {
          const RgbImage shot = x().Screenshot();
          return shot.width == kXScreenWidth && shot.At(0, 0) == RgbColor{0, 0, 0};
        })) {
      return ::testing::AssertionFailure() << "the saver never covered the screen";
    }
    if (!PollUntil([&] { return keys_->GrabbedByAnother(); })) {
      return ::testing::AssertionFailure() << "the saver never took the keyboard";
    }
    return ::testing::AssertionSuccess();
  }

  // Wakes the saver and types the strokes and Return into the password dialog.
  void Unlock(const std::vector<Stroke>& strokes) {
    keys_->Type(Keys({kSpace}) + strokes + Keys({kReturn}));
  }

  std::optional<BellCounter> bells_;
  std::optional<FakeKeyboard> keys_;
};

TEST_F(KeyboardOnDisplay, WhatTheDialogStoresTheLockTakesOnEveryLayout) {
  const std::vector<Layout> layouts{
      {"us", "us", "", "", false, {Shift(kP), Stroke{kW}, Stroke{kTwo}, Shift(kOne)}, "Pw2!", 0},
      {"de: umlauts, sharp s, AltGr, the euro sign, a dead key's shifted level", "de", "", "",
       false,
       Keys({kA, kB}) + std::vector<Stroke>{Shift(kC)} + Keys({kQuote, kMinus}) +
           std::vector<Stroke>{AltGr(kQ), AltGr(kE), Shift(kGrave)},
       "abC\xE4\xDF@\x80\xB0", 0},
      {"fr: the digit row with and without Shift", "fr", "", "", false,
       std::vector<Stroke>{Shift(kTwo), Shift(kSeven), Shift(kNine), Shift(kZero)} +
           Keys({kTwo, kSeven, kNine, kZero}),
       "2790\xE9\xE8\xE7\xE0", 0},
      {"us intl: a dead key, then AltGr", "us", "intl", "", false,
       Keys({kQuote, kE}) + std::vector<Stroke>{AltGr(kQ), AltGr(kS)} + Keys({kX}), "\xE9\xE4\xDFx",
       0},
      {"us,ru: the layout switched inside the dialog and the lock", "us,ru", "",
       "grp:alt_shift_toggle", false,
       Keys({kA, kB}) + std::vector<Stroke>{kNextLayout, Stroke{kF}, Shift(kFour), kNextLayout} +
           Keys({kC}),
       "ab;c", 1},
      {"ru: Cyrillic letters refused, digits typed", "ru", "", "", false,
       Keys({kG, kF, kH, kJ, kK, kM, kOne, kTwo, kThree}), "123", 6},
      {"us with Num Lock: the keypad", "us", "", "", true,
       Keys({kKeypadOne, kKeypadTwo, kKeypadThree, kKeypadPlus}), "123+", 0},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    int rung = bells_->Count();
    UseLayout(layout);
    if (layout.numLock) keys_->Type(Keys({kNumLock}));

    SetPassword(layout.strokes);
    EXPECT_EQ(StoredPassword(), Encoded(layout.typed)) << "the dialog typed other characters";
    rung += 2 * layout.refused;
    EXPECT_TRUE(BellsReach(rung)) << "each refused character in the dialog rings once";

    RunningProgram saver = Start({"/s"}, TESSERA_EXE);
    ASSERT_TRUE(SaverHoldsTheKeyboard());
    // Fewer strokes: the notice, then the saver again. Once the pause after a refusal is
    // over, a key brings the dialog back, which rings for a Cyrillic letter: the lock held.
    const std::vector<Stroke> fewer(layout.strokes.begin(), layout.strokes.end() - 1);
    Unlock(fewer);
    keys_->Type(Keys({kReturn}));
    rung += layout.refused;
    EXPECT_TRUE(BellsReach(rung)) << "each refused character in the lock rings once";
    x().Run({"setxkbmap", "-layout", "ru"});
    ++rung;
    // Shift wakes the saver and types nothing where the dialog is already back; a try during
    // the pause brings no dialog, and the next comes once the bell has had time to ring.
    PollUntil(
        [&] {
          keys_->Type(Keys({kLeftShift, kA}));
          return PollUntil([&] { return bells_->Count() >= rung; }, std::chrono::seconds(2));
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(BellsReach(rung)) << "the lock did not come back after fewer strokes";
    // The strokes that set the password, in that dialog.
    UseLayout(layout);
    keys_->Type(layout.strokes);
    rung += layout.refused;
    EXPECT_TRUE(BellsReach(rung)) << "each refused character in the lock rings once";
    keys_->Type(Keys({kReturn}));
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "the strokes that set the password did not unlock";
    EXPECT_EQ(ended->status, 0) << *ended;

    if (layout.numLock) keys_->Type(Keys({kNumLock}));
  }
}

// The first key press ends the saver, whatever the key: keys with no character, keys the
// original platform had no code for, letters of other scripts, a key with no symbol at all.
TEST_F(KeyboardOnDisplay, AnyKeyEndsTheSaver) {
  struct Key {
    const char* what;
    const char* layout;
    int key;
  };
  const Key keys[] = {
      {"Super", "us", 133},
      {"Caps Lock", "us", kCapsLock},
      {"Num Lock", "us", kNumLock},
      {"Menu", "us", 135},
      {"Print", "us", 107},
      {"a media key (Mute)", "us", 121},
      {"an umlaut on a German keyboard", "de", kQuote},
      {"a Cyrillic letter", "ru", kA},
      {"a key without a symbol", "us", 93},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(key.what);
    x().Run({"setxkbmap", "-layout", key.layout});
    RunningProgram saver = Start({"/s"});
    ASSERT_TRUE(SaverHoldsTheKeyboard());
    keys_->Type(Keys({key.key}));
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "the key did not end the saver";
    EXPECT_EQ(ended->status, 0) << *ended;
    // The locks off again.
    if (key.key == kCapsLock || key.key == kNumLock) keys_->Type(Keys({key.key}));
  }
}

}  // namespace
}  // namespace win16
