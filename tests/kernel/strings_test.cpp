// Texts in the platform's 8-bit character set and wsprintf's 16-bit formatting.
#include <gtest/gtest.h>

#include <string>

#include "win16/kernel.h"

namespace {

// Reduces a result to -1, 0 or 1, since a comparison promises only its sign.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(Strings, LstrcmpiComparesWholeTextsIgnoringLatin1Case) {
  // "a" sorts before "B" only because case is folded first; as raw bytes 0x61 would come after
  // 0x42. Read as a signed char, \xff would be -1 and sort before "a".
  struct Case {
    LPCSTR a, b;
    int sign;
  } cases[] = {
      {"/s", "/S", 0},
      {"ScreenSaver", "SCREENSAVER", 0},
      {"\xe0\xe9\xfe", "\xc0\xc9\xde", 0},  // à é þ against À É Þ
      {"\xf7", "\xd7", 1},                  // ÷ and × are no letters
      {"/s", "/s ", -1},
      {"/sx", "/s", 1},
      {"a", "B", -1},
      {"", "", 0},
      {"\xff", "a", 1},  // compared as unsigned bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    // Swapping the texts must flip the sign, so each row tests both directions.
    EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
  }
}

TEST(Strings, AnsiUpperCapitalisesLatin1LettersInPlace) {
  // \xdf and \xff have no capital within Latin-1 and stay as they are. The blank after \xff ends
  // the escape, which would otherwise take in the digits.
  char text[] = "abc xyz \xe0\xf6\xf7\xf8\xfe\xdf\xff 09";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "ABC XYZ \xc0\xd6\xf7\xd8\xde\xdf\xff 09");
  // 8 + 7 + 3 = 18 characters, each high byte counting as one.
  EXPECT_EQ(lstrlen(text), 18);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

TEST(Strings, AnsiUpperTakesASingleCharacterInALowPointer) {
  // The pointer's value is the character itself, not an address, so it must not be followed; the
  // capital comes back the same way.
  LPSTR upper = AnsiUpper(reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>('q')));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(upper), static_cast<std::uintptr_t>('Q'));
}

std::string Format(LPCSTR format, auto... arguments) {
  char buffer[1100];
  int length = wsprintf(buffer, format, arguments...);
  EXPECT_EQ(length, lstrlen(buffer));
  return buffer;
}

TEST(Wsprintf, FormatsAs16BitUnlessToldLong) {
  WORD delay = 65535;
  SHORT negative = -5;
  LONG big = -70000;
  DWORD unsignedBig = 4000000000u;
  EXPECT_EQ(Format("%u", delay), "65535");
  EXPECT_EQ(Format("%u", 70000), "4464");  // only 16 bits are taken
  EXPECT_EQ(Format("%d", negative), "-5");
  // The low 16 bits, 0xFFFF, are read as signed, which gives -1.
  EXPECT_EQ(Format("%i", 65535), "-1");
  EXPECT_EQ(Format("%ld", big), "-70000");
  EXPECT_EQ(Format("%lu", unsignedBig), "4000000000");
  EXPECT_EQ(Format("%lx %lX", 0xDEADBEEFu, 0xDEADBEEFu), "deadbeef DEADBEEF");
  EXPECT_EQ(Format("%x", 0x12345), "2345");
}

TEST(Wsprintf, FlagsWidthAndPrecision) {
  // The width counts sign and prefix: -42 in five places is -0042, and 0X takes two of the six
  // places before 00FF. A width never cuts, so 123 stays whole in one place.
  struct Case {
    LPCSTR format;
    int value;
    const char* expected;
  } cases[] = {
      {"[%5d]", 42, "[   42]"}, {"[%-5d]", 42, "[42   ]"}, {"[%05d]", -42, "[-0042]"},
      {"[%.3u]", 7, "[007]"},   {"[%#x]", 255, "[0xff]"},  {"[%#06X]", 255, "[0X00FF]"},
      {"[%1u]", 123, "[123]"},  {"%c%c", 'o', "ok"},
  };
  // The extra 'k' is there for the row with two %c; the other formats leave it unread.
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.value, 'k'), c.expected) << c.format;
}

TEST(Wsprintf, TextsPercentAndUnknownConversions) {
  EXPECT_EQ(Format("<%s>", "text"), "<text>");
  EXPECT_EQ(Format("<%-6s|%6s|%.2s>", "ab", "cd", "efgh"), "<ab    |    cd|ef>");
  EXPECT_EQ(Format("<%s>", static_cast<const char*>(nullptr)), "<(null)>");
  // An unknown conversion gives its letter without the '%', and a lone '%' at the end gives
  // nothing.
  EXPECT_EQ(Format("100%% %y %"), "100% y ");
}

TEST(Wsprintf, OutputStopsAt1024Bytes) {
  std::string longText(2000, 'z');
  char buffer[1100];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  // The limit of 1024 includes the NUL: 1023 characters, the NUL at index 1023, and the guard
  // behind it untouched.
  EXPECT_EQ(wsprintf(buffer, "%s%s", longText.c_str(), "tail"), 1023);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');
}

}  // namespace
