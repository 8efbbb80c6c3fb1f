/*
 * Checks the tables that link key names, virtual keys and typed characters, mainly by going there
 * and back. A name is looked up and its key must give the same name; a character is turned into a
 * key with or without Shift, and that stroke must type the character again. A table of cases then
 * fixes what Control and Alt do to a press.
 */
#include <gtest/gtest.h>

#include "host/key_names.h"
#include "win16/messages.h"

namespace win16 {
namespace {

TEST(KeyNames, EveryNameMapsBackToItself) {
  const char* names[] = {"F1",    "F2",      "F3",   "F4",    "F5",     "F6",     "F7",   "F8",
                         "F9",    "F10",     "F11",  "F12",   "RETURN", "ESCAPE", "TAB",  "SPACE",
                         "BACK",  "DELETE",  "LEFT", "RIGHT", "UP",     "DOWN",   "HOME", "END",
                         "SHIFT", "CONTROL", "MENU", "A",     "Z",      "0",      "9"};
  for (const char* name : names) {
    const std::optional<WORD> key = VirtualKeyFromName(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(KeyName(*key), name);
  }
}

TEST(KeyNames, IgnoreLetterCaseAndKnowNothingElse) {
  EXPECT_EQ(VirtualKeyFromName("return"), VK_RETURN);
  EXPECT_EQ(VirtualKeyFromName("Escape"), VK_ESCAPE);
  // The function keys are numbered in a row, so F10 is nine after F1.
  EXPECT_EQ(VirtualKeyFromName("f10"), VK_F1 + 9);
  EXPECT_EQ(VirtualKeyFromName("q"), 'Q');
  for (std::string_view unknown : {"", "F0", "F13", "ENTER", "ESC", "+", "-", "AB", "RETURNX"}) {
    EXPECT_FALSE(VirtualKeyFromName(unknown)) << unknown;
  }
}

TEST(KeyNames, EveryPrintableCharacterHasAKeyThatTypesIt) {
  for (int code = 0x20; code < 0x7F; ++code) {
    const auto character = static_cast<BYTE>(code);
    const std::optional<KeyStroke> stroke = KeyStrokeFor(character);
    ASSERT_TRUE(stroke) << "character " << code;
    // The round trip catches a wrong key as well as a wrong Shift: '!' must come back as the 1 key
    // with Shift, since without it the result would be '1'.
    EXPECT_EQ(TypedCharacter(stroke->virtualKey, stroke->shift ? kShift : 0), character)
        << "character " << code;
  }
  EXPECT_EQ(KeyStrokeFor('\t')->virtualKey, VK_TAB);
  EXPECT_FALSE(KeyStrokeFor(0xE9));
  // The way back is missing for a carriage return: the Return key types it, yet no stroke is given
  // for it.
  EXPECT_FALSE(KeyStrokeFor('\r'));
  EXPECT_FALSE(KeyStrokeFor(0));
}

// One press and the character expected from it, where 0 means that it types nothing.
struct TypedCase {
  WORD virtualKey;
  Modifiers modifiers;
  BYTE character;
};

TEST(KeyNames, WhatAPressTypesWithModifiers) {
  // Control keeps a letter's place in the alphabet, so A gives 1 and Z gives 0x1A (26), with or
  // without Shift; a digit gives nothing. Alt alone leaves the character as it is, but Alt with
  // Control removes it.
  const TypedCase cases[] = {
      {'A', 0, 'a'},
      {'A', kShift, 'A'},
      {'1', kShift, '!'},
      {'0', kShift, ')'},
      {VK_RETURN, 0, '\r'},
      {VK_ESCAPE, 0, 0x1B},
      {VK_BACK, 0, 0x08},
      {VK_SPACE, kShift, ' '},
      {VK_F1, 0, 0},
      {VK_LEFT, kShift, 0},
      {VK_DELETE, 0, 0},
      {VK_SHIFT, kShift, 0},
      {'A', kControl, 0x01},
      {'Z', kControl | kShift, 0x1A},
      {'1', kControl, 0},
      {VK_RETURN, kControl, '\n'},
      {VK_BACK, kControl, 0x7F},
      {'A', kAlt, 'a'},
      {VK_F4, kAlt, 0},
      {'A', kAlt | kControl, 0},
  };
  for (const TypedCase& typed : cases) {
    EXPECT_EQ(TypedCharacter(typed.virtualKey, typed.modifiers), typed.character)
        << "key " << typed.virtualKey << " modifiers " << int(typed.modifiers);
  }
}

}  // namespace
}  // namespace win16
