// The cursor: its position held to the screen, the display count, the cursor image the host
// shows, the stock cursors and icons.
#include "support/dialog_fixture.h"
#include "user/system_icons.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

using CursorTest = UserTest;

TEST_F(CursorTest, SetCursorPosIsHeldToTheScreenAndMovesTheCursorAsSeen) {
  // The window covers the whole 640 by 480 screen, so the client coordinates in the expected
  // WM_MOUSEMOVE are the same numbers as the screen position.
  const HWND window = MakeWindow({0, 0, 640, 480});
  Pump();
  struct Case {
    int x, y;
    POINT held;
  };
  // Each axis is held separately, x to 0..639 and y to 0..479: (-40, 900) becomes (0, 479).
  // Neighbouring cases must end at different points, since a case that held the cursor where it
  // already is would send no move.
  const Case cases[] = {
      {100, 50, {100, 50}}, {-5, 10, {0, 10}},    {700, 500, {639, 479}},
      {639, -1, {639, 0}},  {-40, 900, {0, 479}},
  };
  for (const Case& c : cases) {
    MessageSpy spy;
    spy.Only({WM_MOUSEMOVE});
    SetCursorPos(c.x, c.y);
    Pump();
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x, c.held.x) << c.x << "," << c.y;
    EXPECT_EQ(now.y, c.held.y) << c.x << "," << c.y;
    EXPECT_EQ(platform().host().Cursor().x, c.held.x);
    EXPECT_EQ(platform().host().Cursor().y, c.held.y);
    EXPECT_TRUE(spy.Matches({{window, WM_MOUSEMOVE, 0, MAKELPARAM(c.held.x, c.held.y)}}));
  }
  MessageSpy spy;
  spy.Only({WM_MOUSEMOVE});
  // The last case left the cursor at (0, 479). This request is held to that same point, so nothing
  // moves.
  SetCursorPos(-40, 900);
  Pump();
  EXPECT_TRUE(spy.Messages().empty()) << "no move where the cursor already is";
}

TEST_F(CursorTest, ALaterHostMoveIsSeenFromWhereTheCursorWasSet) {
  const HWND window = MakeWindow({0, 0, 640, 480});
  Pump();
  SetCursorPos(10, 10);
  // The move made by SetCursorPos is pumped through before the spy starts, or it would be counted
  // with the host's moves.
  Pump();
  MessageSpy spy;
  spy.Only({WM_MOUSEMOVE});
  // The host's pointer is at (10, 10) now: a move there changes nothing.
  Run(MoveTo(10, 10) + MoveTo(12, 10));
  EXPECT_TRUE(spy.Matches({{window, WM_MOUSEMOVE, 0, MAKELPARAM(12, 10)}}));
}

TEST_F(CursorTest, ThePointerShowsWhileTheCountIsNotNegativeAndACursorIsSet) {
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_NE(arrow, 0);
  EXPECT_TRUE(platform().host().PointerVisible());
  // ShowCursor returns the new count, which starts at 0. After two hides it is -2, so one show
  // brings it to -1 and the pointer stays hidden until the second.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(platform().host().PointerVisible());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(platform().host().PointerVisible());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(platform().host().PointerVisible());
  // The count is back at 0 here, so it is the missing cursor alone that hides the pointer.
  // SetCursor returns the cursor it replaces.
  EXPECT_EQ(SetCursor(0), arrow);
  EXPECT_EQ(GetCursor(), 0);
  EXPECT_FALSE(platform().host().PointerVisible());
  EXPECT_EQ(SetCursor(arrow), 0);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_TRUE(platform().host().PointerVisible());
  EXPECT_EQ(SetCursor(GetStockObject(BLACK_BRUSH)), arrow) << "not a cursor: refused";
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(CursorTest, AWindowThatAppearsUnderTheCursorChoosesItsShapeWithoutAMove) {
  MessageSpy spy;
  spy.Only({WM_SETCURSOR, WM_MOUSEMOVE});
  // Without WS_VISIBLE the window starts hidden, which lets the handler be in place before
  // ShowWindow brings the first WM_SETCURSOR.
  const HWND cover = MakeWindow({0, 0, 640, 480}, WS_POPUP);
  Handle(cover, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_SETCURSOR) return std::nullopt;
    SetCursor(0);
    return TRUE;
  });
  ShowWindow(cover, SW_SHOW);
  Pump();
  // The message names WM_MOUSEMOVE as its cause, yet the spy, which also watches for WM_MOUSEMOVE,
  // sees none.
  EXPECT_TRUE(spy.Matches({{cover, WM_SETCURSOR, cover, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)}}));
  EXPECT_FALSE(platform().host().PointerVisible());
  DestroyWindow(cover);
  Pump();
  EXPECT_TRUE(platform().host().PointerVisible()) << "the desktop shows the arrow";
}

TEST_F(CursorTest, StockCursorsAndIcons) {
  EXPECT_NE(LoadCursor(0, IDC_IBEAM), 0);
  EXPECT_NE(LoadCursor(0, IDC_IBEAM), LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
  EXPECT_EQ(LoadCursor(platform().instance(), IDC_ARROW), 0) << "the module carries none";

  // A module that carries an icon group 100: the bytes of an .ico file.
  static const std::vector<BYTE> ico = SystemIconFile(32512);
  ModuleDefinition module = TheModule();
  module.resources.raw.push_back(RawResource{{14, {}}, {100, {}}, ico});
  Restart(PlatformSetup{.module = module});
  // The instance is asked for again after the restart, so that the search goes to the module that
  // carries the icon.
  const HICON saver = LoadIcon(platform().instance(), MAKEINTRESOURCE(100));
  EXPECT_NE(saver, 0);
  EXPECT_EQ(LoadIcon(platform().instance(), MAKEINTRESOURCE(100)), saver) << "loaded once";
  EXPECT_EQ(LoadIcon(platform().instance(), MAKEINTRESOURCE(999)), 0);
  for (LPCSTR stock : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    EXPECT_NE(LoadIcon(0, stock), 0);
  }
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(7)), 0);
}

TEST_F(CursorTest, TheDefaultProcedureSetsTheClassCursorOverTheClientOnly) {
  // The zeroed class leaves hCursor at 0, so DefWindowProc has no class cursor to set for this
  // window.
  WNDCLASS bare{};
  bare.lpfnWndProc = DefWindowProc;
  bare.hInstance = platform().instance();
  bare.lpszClassName = "NoCursor";
  RegisterClass(&bare);
  MakeWindow({0, 0, 200, 100}, WS_CAPTION | WS_VISIBLE);
  CreateWindow("NoCursor", "", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, 0, 0, platform().instance(),
               nullptr);
  Pump();
  const HCURSOR ibeam = LoadCursor(0, IDC_IBEAM);
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  struct Case {
    const char* where;
    int x, y;
    HCURSOR before, after;
  };
  const Case cases[] = {
      {"client of a class with a cursor", 100, 50, ibeam, arrow},
      {"caption", 100, 5, ibeam, arrow},
      {"client of a class without one", 350, 50, ibeam, ibeam},
  };
  for (const Case& c : cases) {
    // A move to a neighbouring point comes first, so that the move to the tested point is a real
    // one and `before` is set after the cursor has arrived in the area.
    Run(MoveTo(c.x + 1, c.y + 1));
    SetCursor(c.before);
    Run(MoveTo(c.x, c.y));
    // The result of SetCursor is the cursor the move left in place.
    EXPECT_EQ(SetCursor(arrow), c.after) << c.where;
  }
}

}  // namespace
}  // namespace win16
