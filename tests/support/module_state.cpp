/*
 * Puts the module-wide variables of the frame, password and show code back to fixed starting
 * values, so that nothing one in-process test leaves behind reaches the next. ModuleTest calls it
 * after the platform has started, both on construction and after a restart. A variable that is not
 * listed here keeps its value from test to test.
 */
#include "support/module_state.h"

#include <cstring>

#include "frame/saver_main.h"
#include "frame/saver_window.h"
#include "password/change_password.h"
#include "password/enter_password.h"
#include "show/picture_set.h"
#include "show/saver_strings.h"
#include "show/slideshow.h"

namespace win16 {
namespace {

// Taking the array by reference makes N its full size; a plain pointer would not compile here.
template <std::size_t N>
void Empty(char (&buffer)[N]) {
  std::memset(buffer, 0, N);
}

}  // namespace

void ResetModuleState() {
  InstanceHandle = 0;
  HelpMessage = 0;
  HelpFilterInstance = nullptr;
  PreviousHelpFilter = nullptr;
  Empty(SaverNameBuffer);
  // Comes after the clearing, so the bytes behind the name's terminator are zero too.
  std::strcpy(SaverNameBuffer, "Varnel Screen Saver");
  Empty(SettingsFileName);
  Empty(SettingsSection);
  Empty(DelayKey);
  Empty(DialogCaptionBuffer);
  Empty(ProtectionFlagKey);
  Empty(PasswordKey);
  Empty(MismatchText);
  Empty(PasswordCaption);
  Empty(WrongOldPasswordText);
  Empty(HelpFileName);
  Empty(HelpMemoryText);
  DelaySeconds = 30;
  SaverWindow = 0;
  ReferenceTaken = 0;
  ReferencePoint = POINT{};
  ClosePending = 0;
  std::memset(PictureSlots, 0, sizeof PictureSlots);
  ShowPalette = 0;
  PictureTimer = 0;
  ClientRect = RECT{};
  PictureDelayLeft = 0;
  SeedRandomSource(1);
  WrongPasswordShowing = 0;
  WrongPasswordDismissed = 0;
  WrongPasswordInstance = nullptr;
  for (HWND* handle : {&OldPasswordField, &NewPasswordField, &RetypePasswordField, &OkButton,
                       &OldPasswordLabel, &NewPasswordLabel, &RetypePasswordLabel}) {
    *handle = 0;
  }
  Empty(StoredPassword);
  HelpStarted = 0;
}

}  // namespace win16
