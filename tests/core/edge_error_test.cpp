/*
 * Checks that an input error comes out as a single line of text, whatever the input holds. The
 * parts of the line and the quoting of input are tested on their own, then together through an
 * error from ReadHostSettings.
 */
#include "core/edge_error.h"

#include <gtest/gtest.h>

#include <string>

#include "startup/options.h"

namespace win16 {
namespace {

// An empty place drops out together with its colon.
TEST(EdgeError, MakesOneLineNamingTheInputAndThePlace) {
  EXPECT_EQ((EdgeError{"script run.txt", "3", "unknown command 'x'"}.Line()),
            "script run.txt:3: unknown command 'x'");
  EXPECT_EQ((EdgeError{"WIN16_TICKS", "", "must be a number"}.Line()),
            "WIN16_TICKS: must be a number");
  // A file name or a library's message with a line break still makes one line.
  EXPECT_EQ((EdgeError{"shots/a\nb.png", "", "cannot\r\nbe written"}.Line()),
            "shots/a\\nb.png: cannot\\r\\nbe written");
}

// The limit counts characters, not bytes: eighty accented letters take 160 bytes and are still
// quoted whole. The dots that mark a cut stand outside the closing quote.
TEST(EdgeError, QuotesAtMostEightyCharactersWithControlsEscaped) {
  const std::string eighty(80, 'x');
  const std::string eightyAccented = [] {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "\xC3\xA9";  // é, two bytes of UTF-8
    return text;
  }();
  struct Case {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"jump", "'jump'"},
      {"", "''"},
      {"a\tb\nc\x01\x7F", "'a\\tb\\nc\\x01\\x7F'"},
      {eighty, "'" + eighty + "'"},
      {eighty + "y", "'" + eighty + "'..."},
      {eightyAccented, "'" + eightyAccented + "'"},
      {eightyAccented + "\xC3\xA9", "'" + eightyAccented + "'..."},
      // Escaping makes the quote longer but cuts no more of the input.
      {std::string(81, '\n'), "'" +
                                  [] {
                                    std::string escaped;
                                    for (int i = 0; i < 80; ++i) escaped += "\\n";
                                    return escaped;
                                  }() +
                                  "'..."},
  };
  for (const Case& entry : cases) EXPECT_EQ(EdgeError::Quote(entry.text), entry.quoted);
}

TEST(EdgeError, ASettingsErrorNamesTheVariableAndQuotesItsValue) {
  // Static, so that the lambda can use it without a capture and the pointer it returns stays
  // valid.
  static const std::string value = std::string(100, '9') + "\nx";
  const EdgeResult<HostSettings> settings = ReadHostSettings([](const char* name) -> const char* {
    // Every other variable reads as unset, which leaves the screen size as the only error. Its
    // value is 102 characters long, so the cut after 80 nines drops the line break and the x.
    return std::string_view(name) == "WIN16_SCREEN" ? value.c_str() : nullptr;
  });
  ASSERT_FALSE(settings);
  EXPECT_EQ(settings.error().Line(),
            "WIN16_SCREEN: must be WxH or WxHxB with B one of 4, 8, 24, 32, not '" +
                std::string(80, '9') + "'...");
}

}  // namespace
}  // namespace win16
