// Random profile texts made of the characters that matter to the format (brackets, '=', ';',
// blanks, CR, LF, NUL and high bytes): whatever the text, a write reads back as written and
// leaves every other value as it was.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "kernel/latin1.h"
#include "kernel/profile_text.h"

namespace win16 {
namespace {

std::string RandomText(std::mt19937& random, std::size_t length) {
  static const char kAlphabet[] = "[]=; \t\r\n\n\nabAB\xe9\xc9\x00\xff";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[pick(random)];
  return text;
}

// Every (section, key) the text holds, with its value, by asking for every short name.
std::map<std::pair<std::string, std::string>, std::string> Values(const std::string& text) {
  const char* names[] = {"", "a", "b", "A", "ab", "ba", "\xe9", "a b"};
  std::map<std::pair<std::string, std::string>, std::string> values;
  for (const char* section : names) {
    for (const char* key : names) {
      if (auto value = FindProfileValue(text, section, key)) values[{section, key}] = *value;
    }
  }
  return values;
}

TEST(ProfileTextProperty, WritesReadBackAndLeaveOtherValuesAlone) {
  std::mt19937 random(20240601);
  const char* sections[] = {"a", "B", "\xc9", "new"};
  const char* keys[] = {"a", "", "b", "fresh"};
  for (int round = 0; round < 3000; ++round) {
    std::string text = RandomText(random, random() % 60);
    const char* section = sections[random() % std::size(sections)];
    const char* key = keys[random() % std::size(keys)];
    std::string value = "v" + std::to_string(round);

    auto before = Values(text);
    std::string written = SetProfileValue(text, section, key, value);
    ASSERT_EQ(FindProfileValue(written, section, key), value) << testing::PrintToString(text);
    auto after = Values(written);
    for (const auto& [name, old] : before) {
      bool same = EqualIgnoringCase(name.first, section) && EqualIgnoringCase(name.second, key);
      if (!same) {
        ASSERT_EQ(after[name], old) << testing::PrintToString(text);
      }
    }

    std::string removed = RemoveProfileKey(written, section, key);
    EXPECT_LE(removed.size(), written.size());
    ListProfileKeys(removed, section);
    RemoveProfileSection(removed, section);
  }
}

}  // namespace
}  // namespace win16
