/*
 * Sets up the state that the rest of USER works on, releases its loaded icons at the end, and
 * turns window handles into windows.
 */
#include "user/user_state.h"

#include "gdi/icon.h"
#include "user/desktop.h"
#include "user/visible_region.h"

namespace win16 {

// Made before Ctx() holds it, so everything here works on the state itself.
UserState::UserState()
    : windows(Ctx().handles, HandleKind::Window),
      cursors(Ctx().handles, HandleKind::Cursor),
      systemMenus(Ctx().handles, HandleKind::Menu) {
  arrowCursor = cursors.Add(std::make_unique<Cursor>(Cursor{IDC_ARROW}));
  ibeamCursor = cursors.Add(std::make_unique<Cursor>(Cursor{IDC_IBEAM}));
  cursor = arrowCursor;
  const RECT screen = ScreenBounds();
  // The pointer starts in the middle: (320, 240) on a 640 by 480 screen.
  cursorPos = POINT{static_cast<SHORT>(screen.right / 2), static_cast<SHORT>(screen.bottom / 2)};

  desktop = CreateDesktopWindow(*this);
  HBRUSH& desktopBrush = systemColorBrushes[COLOR_BACKGROUND];
  desktopBrush = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
  // Nothing is drawn yet; the whole screen is only noted as owed, and PaintPendingDesktop settles
  // it later.
  desktopUnpainted = RectRegion(screen);
}

UserState::~UserState() {
  // The list owns the icons LoadIcon made, so they are destroyed with it.
  for (const LoadedIcon& icon : loadedIcons) DestroyIcon(icon.icon);
}

Window* LookUpWindow(HWND handle) {
  return User().windows.Find(handle);
}

Window& LiveWindow(HWND handle) {
  return User().windows.Live(handle);
}

}  // namespace win16
