/*
 * Loads Tessera's texts from the string table and moves the tenths between the settings file and
 * TileTenths. LoadTesseraStrings has to come first, because the reading and the writing take file
 * name, section and key from the buffers it fills. The show and the configuration dialog both
 * load, then read; the dialog writes when it is accepted.
 */
#include "tessera_strings.h"

#include <algorithm>

#include "frame/saver_main.h"

char TenthsKey[kTenthsKeySize];
char NoPasswordText[kMessageTextSize];
WORD TileTenths = kDefaultTenths;

namespace {

constexpr UINT kPasswordKeyString = 1003;
constexpr UINT kMismatchString = 1004;
constexpr UINT kPasswordCaptionString = 1005;
constexpr UINT kWrongOldPasswordString = 1006;
constexpr UINT kHelpMemoryString = 1008;
constexpr UINT kHelpFileString = 1009;
constexpr UINT kProtectionFlagKeyString = 1014;
constexpr UINT kDialogCaptionString = 1015;
constexpr UINT kPasswordNotStoredString = 1016;
constexpr UINT kNoPasswordString = 1017;
constexpr int kSettingTextSize = 40;

struct StringLoad {
  UINT id;
  char* buffer;
  int size;
};

}  // namespace

void LoadTesseraStrings() {
  const StringLoad loads[] = {
      {kSettingsFileNameString, SettingsFileName, kSettingsFileNameSize},
      {kSettingsSectionString, SettingsSection, kSettingsSectionSize},
      {kTenthsKeyString, TenthsKey, kTenthsKeySize},
      {kSaverNameString, SaverNameBuffer, kSaverNameSize},
      {kPasswordKeyString, PasswordKey, kPasswordKeySize},
      {kMismatchString, MismatchText, kMessageTextSize},
      {kPasswordCaptionString, PasswordCaption, kPasswordCaptionSize},
      {kWrongOldPasswordString, WrongOldPasswordText, kMessageTextSize},
      {kHelpMemoryString, HelpMemoryText, kMessageTextSize},
      {kHelpFileString, HelpFileName, kHelpFileNameSize},
      {kProtectionFlagKeyString, ProtectionFlagKey, kProtectionFlagKeySize},
      {kDialogCaptionString, DialogCaptionBuffer, kDialogCaptionSize},
      {kPasswordNotStoredString, PasswordNotStoredText, kMessageTextSize},
      {kNoPasswordString, NoPasswordText, kMessageTextSize},
  };
  // LoadString cuts a longer text to size - 1 characters and a terminating zero, so each size must
  // be that of its own buffer.
  for (const StringLoad& load : loads) LoadString(InstanceHandle, load.id, load.buffer, load.size);
}

void ReadTenthsSetting() {
  char text[kSettingTextSize];
  // An absent entry reads as "5", the text form of kDefaultTenths; an entry without a number keeps
  // what TileTenths held.
  GetPrivateProfileString(SettingsSection, TenthsKey, "5", text, kSettingTextSize,
                          SettingsFileName);
  DWORD value = 0;
  if (!ScanIntegerText(text, value)) return;
  // The value is made signed before clamping: "-3" scans as 0xFFFFFFFD, which is -3 here and
  // becomes 1, while unsigned it would become 99.
  const auto tenths = static_cast<LONG>(value);
  TileTenths = static_cast<WORD>(std::clamp<LONG>(tenths, kFewestTenths, kMostTenths));
}

void WriteTenthsSetting() {
  WriteProfileUnsigned(SettingsSection, TenthsKey, TileTenths);
}
