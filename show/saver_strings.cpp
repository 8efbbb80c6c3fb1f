/*
 * Keeps the picture delay in step with the saver's settings, using names loaded from string
 * resources; those must be loaded before the delay is read or written.
 */
#include "show/saver_strings.h"

#include "frame/saver_main.h"

char DelayKey[kDelayKeySize];

WORD DelaySeconds = 30;

namespace {

constexpr int kDelayTextSize = 40;

}  // namespace

void LoadSaverStrings() {
  LoadString(InstanceHandle, kSettingsFileNameString, SettingsFileName, kSettingsFileNameSize);
  LoadString(InstanceHandle, kSettingsSectionString, SettingsSection, kSettingsSectionSize);
  LoadString(InstanceHandle, kDelayKeyString, DelayKey, kDelayKeySize);
  LoadString(InstanceHandle, kSaverNameString, SaverNameBuffer, kSaverNameSize);
}

WORD ReadDelaySetting() {
  char text[kDelayTextSize];
  GetPrivateProfileString(SettingsSection, DelayKey, "10", text, kDelayTextSize, SettingsFileName);
  DWORD value = 0;
  // A missing key yields the default "10", while text that fails to scan leaves the current delay,
  // initially 30. Only the low 16 bits are kept, so 65546 becomes 10.
  if (ScanIntegerText(text, value)) DelaySeconds = LOWORD(value);
  return 1;
}

WORD WriteDelaySetting() {
  WriteProfileUnsigned(SettingsSection, DelayKey, DelaySeconds);
  return 1;
}
