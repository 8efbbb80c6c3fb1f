#include "show/saver_strings.h"

#include "frame/saver_main.h"

char SaverNameBuffer[kSaverNameSize] = "Varnel Screen Saver";
char SettingsFileName[kSettingsFileNameSize];
char SettingsSection[kSettingsSectionSize];
char DelayKey[kDelayKeySize];
char DialogCaptionBuffer[kDialogCaptionSize];
char ProtectionFlagKey[kProtectionFlagKeySize];
char PasswordKey[kPasswordKeySize];
char MismatchText[kMessageTextSize];
char PasswordCaption[kPasswordCaptionSize];
char WrongOldPasswordText[kMessageTextSize];
char HelpFileName[kHelpFileNameSize];
char HelpMemoryText[kMessageTextSize];

WORD DelaySeconds = 30;

namespace {

constexpr int kDelayTextSize = 40;
constexpr int kNumberTextSize = 40;

bool IsScanBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// "0x" makes the number hexadecimal even when no hexadecimal digit follows; then there is none.
bool IsHexPrefix(LPCSTR text) {
  return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

void LoadSaverStrings() {
  LoadString(InstanceHandle, kSettingsFileNameString, SettingsFileName, kSettingsFileNameSize);
  LoadString(InstanceHandle, kSettingsSectionString, SettingsSection, kSettingsSectionSize);
  LoadString(InstanceHandle, kDelayKeyString, DelayKey, kDelayKeySize);
  LoadString(InstanceHandle, kSaverNameString, SaverNameBuffer, kSaverNameSize);
}

bool ScanIntegerText(LPCSTR text, DWORD& value) {
  while (IsScanBlank(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  int base = 10;
  if (IsHexPrefix(text)) {
    base = 16;
    text += 2;
  } else if (*text == '0') {
    base = 8;  // the leading zero is itself an octal digit
  }
  DWORD accumulated = 0;
  bool anyDigit = false;
  for (; DigitValue(*text) < base; ++text) {
    accumulated = accumulated * base + static_cast<DWORD>(DigitValue(*text));
    anyDigit = true;
  }
  if (!anyDigit) return false;
  value = negative ? 0u - accumulated : accumulated;
  return true;
}

WORD ReadDelaySetting() {
  char text[kDelayTextSize];
  GetPrivateProfileString(SettingsSection, DelayKey, "10", text, kDelayTextSize, SettingsFileName);
  DWORD value = 0;
  if (ScanIntegerText(text, value)) DelaySeconds = LOWORD(value);
  return 1;
}

void WriteProfileUnsigned(LPCSTR section, LPCSTR key, WORD value) {
  char text[kNumberTextSize];
  wsprintf(text, "%u", value);
  WritePrivateProfileString(section, key, text, SettingsFileName);
}

WORD WriteDelaySetting() {
  WriteProfileUnsigned(SettingsSection, DelayKey, DelaySeconds);
  return 1;
}
