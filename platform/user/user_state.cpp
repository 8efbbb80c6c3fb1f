#include "user/user_state.h"

namespace win16 {

UserState::UserState()
    : windows(Ctx().handles, HandleKind::Window), cursors(Ctx().handles, HandleKind::Cursor) {}

UserState::~UserState() = default;

Window* LookUpWindow(HWND handle) {
  return User().windows.Find(handle);
}

}  // namespace win16
