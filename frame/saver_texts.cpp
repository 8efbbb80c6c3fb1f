/*
 * Holds the text buffers shared by the frame and the saver, and converts numbers between settings
 * text and binary. WriteProfileUnsigned writes to the file named in SettingsFileName, so that
 * buffer has to be filled first.
 */
#include "frame/saver_texts.h"

char SaverNameBuffer[kSaverNameSize] = "Varnel Screen Saver";
char SettingsFileName[kSettingsFileNameSize];
char SettingsSection[kSettingsSectionSize];
char DialogCaptionBuffer[kDialogCaptionSize];
char ProtectionFlagKey[kProtectionFlagKeySize];
char PasswordKey[kPasswordKeySize];
char MismatchText[kMessageTextSize];
char PasswordCaption[kPasswordCaptionSize];
char WrongOldPasswordText[kMessageTextSize];
char HelpFileName[kHelpFileNameSize];
char HelpMemoryText[kMessageTextSize];
char PasswordNotStoredText[kMessageTextSize];

namespace {

constexpr int kNumberTextSize = 40;

bool IsScanBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than each base in use, so any other character, the terminating zero included, ends the
  // digit loop.
  return 99;
}

// "0x" makes the number hexadecimal even when no hexadecimal digit follows; then there is none.
bool IsHexPrefix(LPCSTR text) {
  return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

bool ScanIntegerText(LPCSTR text, DWORD& value) {
  while (IsScanBlank(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  int base = 10;
  if (IsHexPrefix(text)) {
    base = 16;
    text += 2;
  } else if (*text == '0') {
    // The zero is not skipped, so "0" alone counts as a number; "010" gives 8, and "09" stops at
    // the 9 and gives 0.
    base = 8;  // the leading zero is itself an octal digit
  }
  DWORD accumulated = 0;
  bool anyDigit = false;
  for (; DigitValue(*text) < base; ++text) {
    accumulated = accumulated * base + static_cast<DWORD>(DigitValue(*text));
    anyDigit = true;
  }
  if (!anyDigit) return false;
  // A negative number is returned as its 32-bit two's complement, which the caller can cast back
  // to signed.
  value = negative ? 0u - accumulated : accumulated;
  return true;
}

void WriteProfileUnsigned(LPCSTR section, LPCSTR key, WORD value) {
  char text[kNumberTextSize];
  wsprintf(text, "%u", value);
  WritePrivateProfileString(section, key, text, SettingsFileName);
}
