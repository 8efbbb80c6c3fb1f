/*
 * Puts the module's listed variables back to the bytes they held when the test program started, so
 * that tests sharing one process do not see each other's leftovers. Each list entry pairs a
 * variable's address with a copy of its bytes, taken while the list is built before main. A reset
 * writes the copies back and then seeds the random source, whose state is not in the list. A
 * module variable that tests change has to be added to the list to be put back.
 */
#include "support/module_state.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "arrow/arrow_control.h"
#include "frame/saver_main.h"
#include "frame/saver_window.h"
#include "password/change_password.h"
#include "password/enter_password.h"
#include "show/picture_set.h"
#include "show/saver_strings.h"
#include "show/slideshow.h"

namespace win16 {
namespace {

// A module-wide variable's bytes as the module declares them, put back before each test.
class InitialValue {
 public:
  // Restoring by memcpy is only defined for trivially copyable types, hence the constraint. An
  // array binds by reference and keeps its type, so sizeof(T) covers a whole text buffer, not a
  // pointer.
  template <class T>
  requires std::is_trivially_copyable_v<T>
  explicit InitialValue(T& variable) : address_(&variable), bytes_(sizeof(T)) {
    std::memcpy(bytes_.data(), address_, sizeof(T));
  }
  void Restore() const { std::memcpy(address_, bytes_.data(), bytes_.size()); }

 private:
  // Untyped, so that variables of different types fit one list; the variable must outlive the
  // entry.
  void* address_;
  std::vector<unsigned char> bytes_;
};

// Taken as the test program starts, before any test has run the module.
const std::vector<InitialValue> kInitialValues{
    InitialValue(InstanceHandle),
    InitialValue(HelpMessage),
    InitialValue(HelpFilterInstance),
    InitialValue(PreviousHelpFilter),
    InitialValue(SaverNameBuffer),
    InitialValue(SettingsFileName),
    InitialValue(SettingsSection),
    InitialValue(DelayKey),
    InitialValue(DialogCaptionBuffer),
    InitialValue(ProtectionFlagKey),
    InitialValue(PasswordKey),
    InitialValue(MismatchText),
    InitialValue(PasswordCaption),
    InitialValue(WrongOldPasswordText),
    InitialValue(HelpFileName),
    InitialValue(HelpMemoryText),
    InitialValue(DelaySeconds),
    InitialValue(SaverWindow),
    InitialValue(ReferenceTaken),
    InitialValue(ReferencePoint),
    InitialValue(ClosePending),
    InitialValue(RetryPause),
    InitialValue(RetryAllowedAt),
    InitialValue(PictureSlots),
    InitialValue(ShowPalette),
    InitialValue(PictureTimer),
    InitialValue(ClientRect),
    InitialValue(PictureDelayLeft),
    InitialValue(WrongPasswordShowing),
    InitialValue(WrongPasswordDismissed),
    InitialValue(WrongPasswordInstance),
    InitialValue(OldPasswordField),
    InitialValue(NewPasswordField),
    InitialValue(RetypePasswordField),
    InitialValue(OkButton),
    InitialValue(OldPasswordLabel),
    InitialValue(NewPasswordLabel),
    InitialValue(RetypePasswordLabel),
    InitialValue(StoredPassword),
    InitialValue(HelpStarted),
    InitialValue(TrackedPress),
    InitialValue(ArrowParent),
    InitialValue(UpperHalfRect),
    InitialValue(LowerHalfRect),
    InitialValue(InvertedHalf),
    InitialValue(RepeatThunk),
    InitialValue(TrackedArrow),
    InitialValue(EndScrollOwed),
};

}  // namespace

void ResetModuleState() {
  for (const InitialValue& value : kInitialValues) value.Restore();
  // Seeding with the same constant makes each test draw the same random sequence.
  SeedRandomSource(kFirstRandomSeed);
}

}  // namespace win16
