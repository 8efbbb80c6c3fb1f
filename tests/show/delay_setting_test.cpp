// The saver's strings and the delay setting in control.ini.
#include <gtest/gtest.h>

#include <string>

#include "frame/saver_main.h"
#include "show/saver_strings.h"
#include "support/module_state.h"

namespace win16 {
namespace {

// Follows the delay between control.ini, its text form and the global DelaySeconds. The fixture
// sets InstanceHandle and loads the strings first, because the section and key names used for
// reading and writing are among them. Since the reader stores its result in the global, tests put
// another value there beforehand to tell a real read from a leftover.
class DelaySettingTest : public ModuleTest {
 protected:
  DelaySettingTest() {
    InstanceHandle = platform().instance();
    LoadSaverStrings();
  }
};

TEST_F(DelaySettingTest, StringsAreCutToTheirBuffers) {
  EXPECT_STREQ(SettingsFileName, "control.ini");
  EXPECT_STREQ(SettingsSection, "ScreenSaver.Quorvella");
  EXPECT_STREQ(DelayKey, "Seconds");
  EXPECT_STREQ(SaverNameBuffer, "ScreenSaver.Quorvellandine");
  EXPECT_STREQ(ProtectionFlagKey, "");
}

TEST_F(DelaySettingTest, DefaultsWithoutAFileAndWithAnEmptyValue) {
  EXPECT_EQ(ReadDelaySetting(), 1);
  EXPECT_EQ(DelaySeconds, 10);
  // 30 differs from the default 10, so the check below shows that an empty value keeps the current
  // delay and does not reset it.
  DelaySeconds = 30;
  platform().WriteProfile("control.ini", "[ScreenSaver.Quorvella]\nSeconds=\n");
  EXPECT_EQ(ReadDelaySetting(), 1);
  EXPECT_EQ(DelaySeconds, 30);
}

TEST_F(DelaySettingTest, ReadsOnlyTheCutSectionAndTheFirst39Characters) {
  // The 38 zeros and the 1 fill the 39 characters, so the 7 is lost and octal 1 remains; uncut,
  // octal 17 would give 15. The 99 under the longer section name is passed over.
  platform().WriteProfile("control.ini",
                          "[ScreenSaver.Quorvellandine]\nSeconds=99\n"
                          "[screensaver.quorvella]\nSECONDS=" +
                              std::string(38, '0') + "17\n");
  ReadDelaySetting();
  EXPECT_EQ(DelaySeconds, 1) << "39 characters hold the octal zeros and the 1 only";
}

// The written text never has a leading zero, so it is never read back as octal.
TEST(DelayText, EveryValueSurvivesFormattingAndReading) {
  // The counter is wider than 16 bits because a WORD would wrap from 65535 to 0 and the loop would
  // never end.
  for (DWORD value = 0; value <= 0xFFFF; ++value) {
    char text[40];
    wsprintf(text, "%u", static_cast<WORD>(value));
    DWORD read = 0;
    ASSERT_TRUE(ScanIntegerText(text, read)) << text;
    ASSERT_EQ(read, value) << text;
  }
}

TEST_F(DelaySettingTest, ValuesSurviveTheFile) {
  for (WORD value : {0, 7, 8, 10, 64, 4464, 65535}) {
    DelaySeconds = value;
    EXPECT_EQ(WriteDelaySetting(), 1);
    DelaySeconds = 12345;
    ReadDelaySetting();
    EXPECT_EQ(DelaySeconds, value);
  }
  EXPECT_EQ(*platform().ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\nSeconds=65535\n");
}

TEST_F(DelaySettingTest, WriteProfileUnsignedKeepsTheRestOfTheFile) {
  const std::string before = "; my settings\r\n[Other]\r\nkey=value\r\n";
  platform().WriteProfile("control.ini", before);
  WriteProfileUnsigned("ScreenSaver.Quorvella", "Seconds", 0);
  std::string after = *platform().ReadProfile("control.ini");
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_NE(after.find("Seconds=0"), std::string::npos);
}

}  // namespace
}  // namespace win16
