// The saver's texts and its one setting, the delay between pictures.
#pragma once

#include "win16/windows.h"

// String-table ids.
constexpr UINT kSettingsFileNameString = 1001;
constexpr UINT kSettingsSectionString = 1002;
constexpr UINT kSaverNameString = 1007;
constexpr UINT kDelayKeyString = 1010;
constexpr UINT kPictureCountString = 1013;

// Buffer sizes in bytes, the terminating zero included.
constexpr int kSaverNameSize = 40;
constexpr int kSettingsFileNameSize = 13;
constexpr int kSettingsSectionSize = 22;
constexpr int kDelayKeySize = 10;
constexpr int kDialogCaptionSize = 40;
constexpr int kProtectionFlagKeySize = 22;
constexpr int kPasswordKeySize = 16;
constexpr int kMessageTextSize = 256;
constexpr int kPasswordCaptionSize = 30;
constexpr int kHelpFileNameSize = 14;

extern char SaverNameBuffer[kSaverNameSize];
extern char SettingsFileName[kSettingsFileNameSize];
extern char SettingsSection[kSettingsSectionSize];
extern char DelayKey[kDelayKeySize];
// Never filled by this saver; the code that uses them works with the empty text.
extern char DialogCaptionBuffer[kDialogCaptionSize];
extern char ProtectionFlagKey[kProtectionFlagKeySize];
extern char PasswordKey[kPasswordKeySize];
extern char MismatchText[kMessageTextSize];
extern char PasswordCaption[kPasswordCaptionSize];
extern char WrongOldPasswordText[kMessageTextSize];
extern char HelpFileName[kHelpFileNameSize];
extern char HelpMemoryText[kMessageTextSize];

// Seconds between pictures; 30 until a read or the dialog sets it.
extern WORD DelaySeconds;

void LoadSaverStrings();
WORD ReadDelaySetting();
WORD WriteDelaySetting();
void WriteProfileUnsigned(LPCSTR section, LPCSTR key, WORD value);

// The delay text's number rule, that of scanf's "%i": blanks, a sign, then hexadecimal after
// "0x", octal after a leading "0", decimal otherwise, accumulated in 32 bits with wrap-around.
// Returns false when no digit was taken.
bool ScanIntegerText(LPCSTR text, DWORD& value);
