// The delay text's number rule, on the worked values and against the C library's "%i".
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>

#include "show/saver_strings.h"

namespace {

// delay is the low 16 bits of the number in the text; where hasNumber is false it is not looked
// at.
struct WorkedValue {
  const char* text;
  bool hasNumber;
  WORD delay;
};

// A text without a number leaves the earlier delay as it was, which is how an unreadable setting
// behaves.
WORD DelayAfter(const char* text, WORD before) {
  DWORD value = 0;
  return ScanIntegerText(text, value) ? LOWORD(value) : before;
}

TEST(DelayNumberRule, WorkedValues) {
  // The prefix chooses the base: "010" is octal 8, and "08" stops after its 0 because 8 is no
  // octal digit. Large values keep their low 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535.
  const WorkedValue cases[] = {
      {"10", true, 10},      {"  25 seconds", true, 25}, {"010", true, 8},
      {"0x1E", true, 30},    {"0X1e", true, 30},         {"08", true, 0},
      {"0", true, 0},        {"-1", true, 65535},        {"65536", true, 0},
      {"70000", true, 4464}, {"\t\n\v\f\r 7", true, 7},  {"+12", true, 12},
      {"", false, 0},        {"   ", false, 0},          {"-", false, 0},
      {"+", false, 0},       {"word", false, 0},         {"0x", false, 0},
      {"0xg", false, 0},     {"- 5", false, 0},          {"-0x", false, 0},
  };
  for (const WorkedValue& value : cases) {
    DWORD scanned = 0;
    EXPECT_EQ(ScanIntegerText(value.text, scanned), value.hasNumber) << '"' << value.text << '"';
    // Starting from 30 separates the outcomes: "word" must leave 30, while "0" must replace it
    // with 0.
    EXPECT_EQ(DelayAfter(value.text, 30), value.hasNumber ? value.delay : 30)
        << '"' << value.text << '"';
  }
}

// "0x" followed by no hexadecimal digit: the C library takes the "0" as the number, the
// delay rule takes no number at all.
bool HasBareHexPrefix(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string::npos) return false;
  if (text[at] == '+' || text[at] == '-') ++at;
  // The length is tested before the characters are read; for "+" alone, at is 1 and the size too
  // small, so nothing past the end is looked at.
  bool prefix =
      text.size() >= at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
  // "0x" and "0xg" count as bare, "0x1" does not. The cast is needed because isxdigit is undefined
  // for negative char values.
  return prefix &&
         (at + 2 == text.size() || !std::isxdigit(static_cast<unsigned char>(text[at + 2])));
}

TEST(DelayNumberRule, AgreesWithTheLibraryOnEveryTextThatFitsIn32Bits) {
  const std::string alphabet = " \t+-0123456789abcdefABCDEFxXgz";
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937 random(20261220);
  int compared = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    long long wide = 0;
    // The result is 1 for a number, 0 for other text and EOF for an empty or blank one, so only 1
    // counts as a match. Without a match wide stays 0, passes the range test, and the two sides
    // are compared on finding nothing.
    int matched = std::sscanf(text.c_str(), "%lli", &wide);
    // At most 11 characters fit easily in 64 bits, even as hexadecimal digits, so wide is exact
    // and the range can be judged from it.
    bool fits = wide >= -0xFFFFFFFFLL && wide <= 0xFFFFFFFFLL;
    if (!fits || HasBareHexPrefix(text)) continue;
    DWORD ours = 0;
    ASSERT_EQ(ScanIntegerText(text.c_str(), ours), matched == 1) << '"' << text << '"';
    if (matched == 1) {
      // The cast reduces modulo 2 to the 32nd, so -1 is compared as 0xFFFFFFFF.
      ASSERT_EQ(ours, static_cast<DWORD>(wide)) << '"' << text << '"';
    }
    ++compared;
  }
  // Guards against a filter that skips nearly everything: more than half of the 200000 rounds must
  // have reached the comparison.
  EXPECT_GT(compared, 100000);
}

}  // namespace
