/*
 * Starts the window side of the platform: makes a new UserState, gives the GDI its palette
 * callbacks and registers the dialog manager's window classes.
 */
#include "user/user_start.h"

#include <memory>

#include "gdi/gdi_state.h"
#include "user/dialogs/dialog_controls.h"
#include "user/palette_events.h"
#include "user/user_state.h"

namespace win16 {

void StartUser() {
  Ctx().user = std::make_unique<UserState>();
  Gdi().windowHooks = WindowHooks{
      .takesPaletteForeground = TakesPaletteForeground,
      .systemPaletteChanged = SystemPaletteChanged,
  };
  RegisterDialogManagerClasses();
}

}  // namespace win16
