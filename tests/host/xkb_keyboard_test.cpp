// The XKB keyboard from key codes to the platform's key events, on keymaps compiled from the
// system's layouts (xkb-data): each row a layout, the modifiers held, and the keys pressed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "host/windows_1252.h"
#include "host/xkb_keyboard.h"
#include "host/xkb_virtual_keys.h"
#include "win16/messages.h"

namespace win16 {
namespace {

// X key codes (evdev's + 8) of the keys the rows press.
constexpr xkb_keycode_t kKeyOne = 10, kKeyTwo = 11, kKeyThree = 12, kKeyNine = 18, kKeyQ = 24,
                        kKeyE = 26, kKeyA = 38, kKeyQuote = 48, kKeyZ = 52, kKeySpace = 65,
                        kKeyCapsLock = 66, kKeypadOne = 87, kKeyReturn = 36, kKeyDelete = 119,
                        kKeyMute = 121, kKeySuperLeft = 133, kKeyMenu = 135, kKeyUnused = 254;

struct KeyCase {
  const char* what;
  const char* layouts;
  const char* variants;
  std::uint32_t layout;                // the active layout
  std::vector<const char*> modifiers;  // held or locked, by the keymap's names
  std::vector<xkb_keycode_t> keys;     // pressed and released in turn
  std::string typed;                   // the Windows-1252 bytes of all the presses
  WORD lastVirtualKey;
  bool refused = false;  // the last press typed what the set lacks
};

// The locale must be set before a test makes its keyboard, since the dead keys are composed by the
// locale's table.
class XkbKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The compose table of a UTF-8 locale, whatever the machine's environment says.
    setenv("LC_ALL", "en_US.UTF-8", 1);
  }
  void TearDown() override { unsetenv("LC_ALL"); }
};

// Looks the names up in the keyboard's own keymap, so a keymap must be loaded first. The masks are
// joined into one.
std::uint32_t Mask(const XkbKeyboard& keyboard, const std::vector<const char*>& names) {
  std::uint32_t mask = 0;
  for (const char* name : names) mask |= keyboard.ModifierMask(name);
  return mask;
}

// Each row gets a fresh keyboard, so no dead key or modifier carries over. The rows with a dead
// accent press two keys: the first types nothing, the second gives the composed character, and
// `typed` gathers both presses.
TEST_F(XkbKeyboardTest, KeysTypeWhatTheLayoutAndItsStateGive) {
  // A Cyrillic letter has no byte in the set, so the press is marked as refused but still has the
  // virtual key 'A' of its place on a Latin keyboard. With Control it types 1, as Control+A does,
  // and is not refused.
  const std::vector<KeyCase> cases{
      {"us letter", "us", "", 0, {}, {kKeyA}, "a", 'A'},
      {"us Shift", "us", "", 0, {XKB_MOD_NAME_SHIFT}, {kKeyA}, "A", 'A'},
      {"us Caps Lock", "us", "", 0, {XKB_MOD_NAME_CAPS}, {kKeyA}, "A", 'A'},
      {"de: Z and Y change places", "de", "", 0, {}, {kKeyZ}, "y", 'Y'},
      {"de umlaut", "de", "", 0, {}, {kKeyQuote}, "\xE4", VK_OEM_QUOTE},
      {"de AltGr+q", "de", "", 0, {"Mod5"}, {kKeyQ}, "@", 'Q'},
      {"de AltGr+e: the euro sign", "de", "", 0, {"Mod5"}, {kKeyE}, "\x80", 'E'},
      {"fr digit row", "fr", "", 0, {}, {kKeyTwo}, "\xE9", '2'},
      {"fr digit row with Shift", "fr", "", 0, {XKB_MOD_NAME_SHIFT}, {kKeyTwo}, "2", '2'},
      {"fr: A where US has Q", "fr", "", 0, {}, {kKeyQ}, "a", 'A'},
      {"us intl dead acute, e", "us", "intl", 0, {}, {kKeyQuote, kKeyE}, "\xE9", 'E'},
      {"us intl dead acute, space", "us", "intl", 0, {}, {kKeyQuote, kKeySpace}, "'", VK_SPACE},
      {"us intl AltGr+q", "us", "intl", 0, {"Mod5"}, {kKeyQ}, "\xE4", 'Q'},
      {"neo level 5", "de", "neo", 0, {"Mod3"}, {kKeyOne}, "\xAA", '1'},
      {"neo level 5 without a byte", "de", "neo", 0, {"Mod3"}, {kKeyThree}, "", '3', true},
      {"neo level 3: a quote of the high range", "de", "neo", 0, {"Mod5"}, {kKeyNine}, "\x91", '9'},
      {"ru letter", "ru", "", 0, {}, {kKeyA}, "", 'A', true},
      {"us,ru second layout", "us,ru", "", 1, {}, {kKeyA}, "", 'A', true},
      {"us,ru first layout", "us,ru", "", 0, {}, {kKeyA}, "a", 'A'},
      {"keypad with Num Lock", "us", "", 0, {XKB_MOD_NAME_NUM}, {kKeypadOne}, "1", 0x61},
      {"keypad without Num Lock", "us", "", 0, {}, {kKeypadOne}, "", VK_END},
      {"Return", "us", "", 0, {}, {kKeyReturn}, "\r", VK_RETURN},
      {"Delete types no character", "us", "", 0, {}, {kKeyDelete}, "", VK_DELETE},
      {"Control+a", "us", "", 0, {XKB_MOD_NAME_CTRL}, {kKeyA}, "\x01", 'A'},
      {"Control with a Cyrillic letter", "ru", "", 0, {XKB_MOD_NAME_CTRL}, {kKeyA}, "\x01", 'A'},
      {"Caps Lock key", "us", "", 0, {}, {kKeyCapsLock}, "", VK_CAPITAL},
      {"Super", "us", "", 0, {}, {kKeySuperLeft}, "", VK_LWIN},
      {"Menu", "us", "", 0, {}, {kKeyMenu}, "", VK_APPS},
      {"a media key", "us", "", 0, {}, {kKeyMute}, "", 0xAD},
      {"a key without a symbol", "us", "", 0, {}, {kKeyUnused}, "", kUnnamedVirtualKey},
  };
  for (const KeyCase& row : cases) {
    SCOPED_TRACE(row.what);
    XkbKeyboard keyboard;
    ASSERT_TRUE(keyboard.UseKeymapNames(row.layouts, row.variants));
    // Caps Lock and Num Lock are passed as held too. A key's level depends on the held, latched
    // and locked modifiers together, so the result is the same as with a real lock.
    keyboard.UpdateModifiers(XkbModifierState{.depressedModifiers = Mask(keyboard, row.modifiers),
                                              .lockedLayout = row.layout});
    std::string typed;
    HostEvent last{};
    for (const xkb_keycode_t key : row.keys) {
      const std::vector<HostEvent> events = keyboard.Press(key);
      ASSERT_FALSE(events.empty());
      // The first event carries the virtual key and the refusal. The loop below still goes through
      // them all, because one press may type more than one character.
      last = events.front();
      EXPECT_EQ(last.type, HostEvent::Type::KeyDown);
      for (const HostEvent& event : events) {
        if (event.character != 0) typed += static_cast<char>(event.character);
      }
      // However many events the press gave, its release is one, with the same virtual key.
      const std::vector<HostEvent> up = keyboard.Release(key);
      ASSERT_EQ(up.size(), 1u);
      EXPECT_EQ(up[0].type, HostEvent::Type::KeyUp);
      EXPECT_EQ(up[0].virtualKey, last.virtualKey);
    }
    EXPECT_EQ(typed, row.typed);
    EXPECT_EQ(last.virtualKey, row.lastVirtualKey);
    EXPECT_EQ(last.characterRefused, row.refused);
  }
}

// A layout switch while a key is held: its release keeps the virtual key of its press.
TEST_F(XkbKeyboardTest, AReleaseMatchesItsPress) {
  XkbKeyboard keyboard;
  ASSERT_TRUE(keyboard.UseKeymapNames("us,fr"));
  EXPECT_EQ(keyboard.Press(kKeyQ).front().virtualKey, 'Q');
  // Layouts count from 0, so this switches to "fr".
  keyboard.UpdateModifiers(XkbModifierState{.lockedLayout = 1});
  // In "fr" this key is 'A', as the next press shows. The keyboard must therefore remember the
  // virtual key of the press and not work it out again, or 'Q' would stay down for the program.
  EXPECT_EQ(keyboard.Release(kKeyQ).front().virtualKey, 'Q');
  EXPECT_EQ(keyboard.Press(kKeyQ).front().virtualKey, 'A');
}

// A text that does not compile is reported by the return value and leaves the keyboard without a
// keymap, in which state presses and releases give no events.
TEST_F(XkbKeyboardTest, WithoutAKeymapNothingComes) {
  XkbKeyboard keyboard;
  EXPECT_TRUE(keyboard.Press(kKeyA).empty());
  EXPECT_TRUE(keyboard.Release(kKeyA).empty());
  EXPECT_FALSE(keyboard.UseKeymapText("xkb_keymap { nonsense"));
  EXPECT_FALSE(keyboard.HasKeymap());
}

// A keymap as a Wayland compositor sends it: the text form of a compiled one.
TEST_F(XkbKeyboardTest, AKeymapInTextFormTypesAsItsSource) {
  XkbKeyboard source;
  ASSERT_TRUE(source.UseKeymapNames("de"));
  // libxkbcommon allocates the string and the caller has to free it.
  char* text = xkb_keymap_get_as_string(source.Keymap(), XKB_KEYMAP_FORMAT_TEXT_V1);
  ASSERT_NE(text, nullptr);
  XkbKeyboard keyboard;
  // An EXPECT and not an ASSERT, so that the text is freed even when this fails.
  EXPECT_TRUE(keyboard.UseKeymapText(text));
  std::free(text);
  EXPECT_EQ(keyboard.Press(kKeyQuote).front().character, 0xE4);
}

TEST(Windows1252, HoldsLatin1AndTheCharactersInPlaceOfTheHighControls) {
  EXPECT_EQ(Windows1252Byte(U'a'), 'a');
  EXPECT_EQ(Windows1252Byte(U'\u00E9'), 0xE9);
  EXPECT_EQ(Windows1252Byte(U'\u20AC'), 0x80);
  EXPECT_EQ(Windows1252Byte(U'\u2018'), 0x91);
  EXPECT_EQ(Windows1252Byte(U'\u2019'), 0x92);
  EXPECT_EQ(Windows1252Byte(U'\u0178'), 0x9F);
  // Windows-1252 gives the byte 81 no character.
  EXPECT_FALSE(Windows1252Byte(0x81));
  // The code point 92 is a control character, while the byte 92 stands for U+2019. A code point
  // from this range must not be passed through as a byte.
  EXPECT_FALSE(Windows1252Byte(0x92));
  EXPECT_FALSE(Windows1252Byte(U'\u0444'));
  // The text is "a", the quote U+201C, the Cyrillic U+0444 and "z". The quote becomes 93, the
  // Cyrillic letter is left out and sets `refused`, and the characters after it are still
  // converted.
  const Windows1252Text text = Windows1252FromUtf8("a\xE2\x80\x9C\xD1\x84z");
  EXPECT_EQ(text.bytes, "a\x93z");
  EXPECT_TRUE(text.refused);
  // FF never occurs in UTF-8 and C3 lacks its second byte, so neither gives a byte.
  EXPECT_EQ(Windows1252FromUtf8("\xFF\xC3").bytes, "");
}

}  // namespace
}  // namespace win16
