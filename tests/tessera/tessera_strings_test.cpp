// Tessera's texts: every buffer of the frame that its dialogs and message boxes show is filled
// from Tessera's own string table.
#include <gtest/gtest.h>

#include <string>

#include "frame/saver_main.h"
#include "support/platform_fixture.h"
#include "tessera_strings.h"

namespace win16 {
namespace {

class TesseraStringsTest : public PlatformTest {
 protected:
  // LoadTesseraStrings takes no instance as an argument, so the module's own variable is set
  // before it is called.
  TesseraStringsTest() { InstanceHandle = platform().instance(); }
};

TEST_F(TesseraStringsTest, EachBufferHoldsItsOwnText) {
  // Must come before the table, whose rows point at the buffers it fills.
  LoadTesseraStrings();
  struct Case {
    const char* buffer;
    const char* firstLine;
  };
  const Case cases[] = {
      {SettingsFileName, "control.ini"},
      {SettingsSection, "ScreenSaver.Tessera"},
      {TenthsKey, "Tenths"},
      {SaverNameBuffer, "ScreenSaver.Tessera"},
      {PasswordKey, "Password"},
      {MismatchText, "The new password and its retyped copy are not the same."},
      {PasswordCaption, "Tessera Password"},
      {WrongOldPasswordText, "The old password is not the one Tessera keeps."},
      {HelpMemoryText, "There is not enough memory to show help."},
      {HelpFileName, "tessera.html"},
      {ProtectionFlagKey, "Protected"},
      {DialogCaptionBuffer, "Tessera"},
      {PasswordNotStoredText,
       "The new password could not be stored in the settings file, so it is not set."},
      {NoPasswordText, "No password is set, so the show would not be locked."},
  };
  for (const Case& c : cases) {
    const std::string text = c.buffer;
    // Only the first line is compared, so a longer message may go on below it. Without a line
    // break find gives npos, and substr then takes the whole text.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
  }
}

}  // namespace
}  // namespace win16
