// The frame's text buffers. A saver fills them from its string table; those it leaves empty
// the frame works with as empty texts.
#pragma once

#include "win16/windows.h"

// String-table ids that every saver's table holds.
constexpr UINT kSettingsFileNameString = 1001;
constexpr UINT kSettingsSectionString = 1002;
constexpr UINT kSaverNameString = 1007;

// Buffer sizes in bytes, the terminating zero included.
constexpr int kSaverNameSize = 40;
constexpr int kSettingsFileNameSize = 13;
constexpr int kSettingsSectionSize = 22;
constexpr int kDialogCaptionSize = 40;
constexpr int kProtectionFlagKeySize = 22;
constexpr int kPasswordKeySize = 16;
constexpr int kMessageTextSize = 256;
constexpr int kPasswordCaptionSize = 30;
constexpr int kHelpFileNameSize = 14;

extern char SaverNameBuffer[kSaverNameSize];
extern char SettingsFileName[kSettingsFileNameSize];
extern char SettingsSection[kSettingsSectionSize];
extern char DialogCaptionBuffer[kDialogCaptionSize];
extern char ProtectionFlagKey[kProtectionFlagKeySize];
extern char PasswordKey[kPasswordKeySize];
extern char MismatchText[kMessageTextSize];
extern char PasswordCaption[kPasswordCaptionSize];
extern char WrongOldPasswordText[kMessageTextSize];
extern char HelpFileName[kHelpFileNameSize];
extern char HelpMemoryText[kMessageTextSize];
extern char PasswordNotStoredText[kMessageTextSize];

// A setting's number as the saver's settings hold it: scanf's "%i" rule (blanks, a sign, then
// hexadecimal after "0x", octal after a leading "0", decimal otherwise), accumulated in 32
// bits with wrap-around. Returns false when no digit was taken.
bool ScanIntegerText(LPCSTR text, DWORD& value);
// Writes `value` as unsigned decimal under `section` and `key` of SettingsFileName.
void WriteProfileUnsigned(LPCSTR section, LPCSTR key, WORD value);
