// The stored form of a password: the mix rule, the two passes, and what the form never holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "password/password_encoding.h"

namespace {

constexpr BYTE kFixedMixByte = 0x5A;

BYTE Mixed(BYTE byte, WORD value) {
  MixPasswordChar(&byte, value);
  return byte;
}

// The encoder gets only a pointer and changes this copy in place, so size() stays the same even if
// it writes a zero.
std::string Encoded(std::string text) {
  EncodePassword(text.data());
  return text;
}

TEST(PasswordMix, TakesOnlyBytesASettingsLineCanHold) {
  int accepted = 0;
  for (int value = 0; value < 256; ++value) {
    BYTE byte = 0;
    WORD taken = MixPasswordChar(&byte, static_cast<WORD>(value));
    EXPECT_EQ(byte, taken ? value : 0);
    accepted += taken;
  }
  // 189 is 0x21 to 0x7E without =, [ and ] (94 - 3 = 91), 0x91 and 0x92 (2), and 0xA0 to 0xFF
  // (96).
  EXPECT_EQ(accepted, 189);
  for (BYTE refused : {0x00, 0x20, 0x3D, 0x5B, 0x5D, 0x7F, 0x90, 0x93, 0x9F}) {
    BYTE byte = 0;
    EXPECT_EQ(MixPasswordChar(&byte, refused), 0) << int{refused};
  }
  for (BYTE taken : {0x21, 0x7E, 0x91, 0x92, 0xA0, 0xFF}) {
    BYTE byte = 0;
    EXPECT_EQ(MixPasswordChar(&byte, taken), 1) << int{taken};
  }
  BYTE byte = 'A';
  // The verdict falls on the resulting byte, not on the value: a zero mixed into 0 is refused
  // above, but into 'A' it is taken.
  EXPECT_EQ(MixPasswordChar(&byte, 0x100), 1) << "only the low 8 bits count";
  EXPECT_EQ(byte, 'A');
}

TEST(PasswordEncoding, OneTwoAndThreeCharactersFollowThePasses) {
  EXPECT_EQ(Encoded(""), "");
  std::string one = "a";
  BYTE expectedOne = Mixed(Mixed('A', 1), kFixedMixByte);
  EXPECT_EQ(static_cast<BYTE>(Encoded(one)[0]), expectedOne);

  BYTE first = Mixed(Mixed('A', 2), kFixedMixByte);
  BYTE second = Mixed(Mixed(Mixed('B', 2), 1), first);
  second = Mixed(Mixed(second, 2), kFixedMixByte);
  first = Mixed(Mixed(Mixed(first, 2), 0), second);
  std::string two = Encoded("ab");
  EXPECT_EQ(static_cast<BYTE>(two[0]), first);
  EXPECT_EQ(static_cast<BYTE>(two[1]), second);

  // Three, chosen so that the mixes are taken: the middle position mixes with the byte before it
  // going forward and the byte after it coming back, each as that pass has left it.
  BYTE a = Mixed(Mixed('A', 3), kFixedMixByte);
  BYTE b = Mixed(Mixed(Mixed('D', 3), 1), a);
  BYTE c = Mixed(Mixed(Mixed('8', 3), 2), b);
  c = Mixed(Mixed(c, 3), kFixedMixByte);
  b = Mixed(Mixed(Mixed(b, 3), 1), c);
  a = Mixed(Mixed(Mixed(a, 3), 0), b);
  EXPECT_EQ(Encoded("ad8"),
            std::string({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)}));
}

TEST(PasswordEncoding, KeepsLengthIgnoresCaseAndNeverWritesAZero) {
  const std::string texts[] = {"secret", "SeCrEt wIth blanks", "12345678901234567890", "\xE9t\xE9",
                               " "};
  for (const std::string& text : texts) {
    std::string encoded = Encoded(text);
    EXPECT_EQ(encoded.size(), text.size());
    EXPECT_EQ(std::strlen(encoded.c_str()), text.size()) << text;
    EXPECT_EQ(Encoded(text), encoded) << "the same text always gives the same form";
  }
  EXPECT_EQ(Encoded("Secret"), Encoded("sECRET"));
  // Forms stored by earlier runs keep matching: the fixed mix byte never changes.
  EXPECT_EQ(Encoded("1"), "j");
  EXPECT_EQ(Encoded("07"), "4^");
  EXPECT_EQ(Encoded("\xE9t\xE9"), Encoded("\xC9T\xC9"));
}

}  // namespace
