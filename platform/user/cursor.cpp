#include "user/input.h"
#include "user/user_state.h"

using namespace win16;

namespace {

// A cursor shows while the display count is not negative and a cursor is set; the host is told
// whenever that changes.
void TellHostWhetherPointerShows() {
  UserState& user = User();
  const bool shown = user.cursorDisplayCount >= 0 && user.cursor != 0;
  if (shown == user.pointerShown) return;
  user.pointerShown = shown;
  Ctx().host->ShowPointer(shown);
}

}  // namespace

// The platform's own cursors; a module carries none.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance != 0 || !IS_INTRESOURCE(name)) return 0;
  if (name == IDC_ARROW) return User().arrowCursor;
  if (name == IDC_IBEAM) return User().ibeamCursor;
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  UserState& user = User();
  const HCURSOR previous = user.cursor;
  if (cursor != 0 && user.cursors.Find(cursor) == nullptr) return previous;
  user.cursor = cursor;
  TellHostWhetherPointerShows();
  return previous;
}

HCURSOR GetCursor() {
  return User().cursor;
}

int ShowCursor(BOOL show) {
  UserState& user = User();
  user.cursorDisplayCount += show ? 1 : -1;
  TellHostWhetherPointerShows();
  return user.cursorDisplayCount;
}

void GetCursorPos(POINT* point) {
  if (point != nullptr) *point = User().cursorPos;
}

// Moves the cursor as the user would see it move: the host's pointer goes there, and the
// program gets a mouse move when the position changed.
void SetCursorPos(int x, int y) {
  const POINT point = HeldToScreen(x, y);
  Ctx().host->MoveCursor(point);
  POINT& current = User().cursorPos;
  if (point.x == current.x && point.y == current.y) return;
  current = point;
  QueueMouseMove(point);
}
