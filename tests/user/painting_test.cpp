// Painting: where each window may draw, update regions and WM_PAINT, what a window that goes
// away leaves to be repainted, the default erase, the Windows 3.1 frame and caption.
#include "support/resident_pages.h"
#include "user/user_fixture.h"
#include "user/visible_region.h"

namespace win16 {
namespace {

// The desktop's colour, so a test that expects teal at a point expects no window to have painted
// there.
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkBlue = RGB(0, 0, 128);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// Right and bottom edges are exclusive, so {0, 0, 200, 200} counts 40000. The areas are simply
// added, which gives the region's area only while its rectangles do not overlap.
long Area(const RectRegion& region) {
  long area = 0;
  for (const RECT& r : region.Rects()) area += long{r.right - r.left} * (r.bottom - r.top);
  return area;
}

// The coordinates are narrowed to SHORT to make a POINT, so they must fit in 16 bits.
bool Holds(const RectRegion& region, int x, int y) {
  for (const RECT& r : region.Rects()) {
    if (RectContains(r, POINT{static_cast<SHORT>(x), static_cast<SHORT>(y)})) return true;
  }
  return false;
}

// RecordPaints and the tests share `paints_`, which grows in the order windows paint. Tests clear
// it after the first Pump, so that the paint every new visible window needs is not counted.
class Painting : public UserTest {
 protected:
  // Records each WM_PAINT's rectangle, painting through BeginPaint as the default does.
  void RecordPaints(HWND window) {
    // The handler captures the fixture and is stored in it, so it cannot outlive `paints_`.
    // BeginPaint has the background erased and validates the update region; fErase stays nonzero
    // only if the erase was not done.
    Handle(window, [this](HWND handle, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_PAINT) return std::nullopt;
      PAINTSTRUCT paint;
      BeginPaint(handle, &paint);
      paints_.push_back({handle, paint.rcPaint, paint.fErase != 0});
      EndPaint(handle, &paint);
      return 0;
    });
  }
  struct Paint {
    HWND window;
    RECT rect;
    bool eraseLeft;
    // Used when the tests compare whole vectors, so rectangle, window, erase flag and order must
    // all agree.
    bool operator==(const Paint& other) const {
      return window == other.window && rect.left == other.rect.left && rect.top == other.rect.top &&
             rect.right == other.rect.right && rect.bottom == other.rect.bottom &&
             eraseLeft == other.eraseLeft;
    }
  };
  std::vector<Paint> paints_;
};

TEST_F(Painting, TheDesktopShowsWhereNoWindowIs) {
  Pump();
  EXPECT_TRUE(SameColor(ColorAt(0, 0), kTeal));
  // The last pixel of the 640 by 480 screen.
  EXPECT_TRUE(SameColor(ColorAt(639, 479), kTeal));
  EXPECT_TRUE(SameColor(ColorAt(320, 240), kTeal));
}

// The desktop's first paint waits for the first read of the queue or the first drawing on the
// screen, and covers only what no window covers by then.
TEST_F(Painting, AWindowOverTheScreenFromTheStartSparesTheDesktopItsPaint) {
  // A new platform is needed because the desktop must not have been painted yet when the covering
  // window appears.
  RestartWith(PlatformSetup{.screen = {1920, 1080, 8}});
  const HWND cover = MakeWindow({0, 0, 1920, 1080});
  Handle(cover, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_ERASEBKGND) return 1;  // leaves the screen as it is
    return std::nullopt;
  });
  Pump();
  // No resident page means nothing has touched the screen's memory: the desktop was covered
  // throughout, and the window answered its erase without drawing.
  EXPECT_EQ(ResidentPages(platform().screen()), 0);
}

TEST_F(Painting, DrawingOnTheScreenBeforeTheQueueIsReadStays) {
  // The drawing that follows is the first on the screen, so the desktop is painted ahead of it and
  // the white corner lands on top. Pump then has no desktop paint left that could wipe it out.
  const HDC screen = GetDC(0);
  const RECT corner{0, 0, 10, 10};
  FillRect(screen, &corner, GetStockObject(WHITE_BRUSH));
  ReleaseDC(0, screen);
  Pump();
  EXPECT_TRUE(SameColor(ColorAt(5, 5), kWhite)) << "drawing before the first read stays";
  EXPECT_TRUE(SameColor(ColorAt(20, 20), kTeal));
}

TEST_F(Painting, WindowsDrawOnlyWhereTheyAreSeen) {
  const HWND topmost = MakeWindow({300, 0, 400, 100}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  const HWND bottom = MakeWindow({0, 0, 200, 200});
  const HWND top = MakeWindow({100, 50, 350, 300});
  const HWND child = MakeChild(bottom, {150, 150, 300, 300});
  const HWND hiddenParent = MakeWindow({500, 300, 600, 400}, WS_POPUP);
  const HWND childOfHidden = MakeChild(hiddenParent, {0, 0, 10, 10});

  const RectRegion bottomClient = VisibleRegion(bottom, DrawArea::Client);
  // The later window overlaps this one from x 100 to 200 and y 50 to 200, which takes 100 by 150
  // away. These popups have no frame, so client area and window rectangle are the same.
  EXPECT_EQ(Area(bottomClient), 200 * 200 - 100 * 150) << "the top window covers a corner";
  EXPECT_FALSE(Holds(bottomClient, 150, 150));
  EXPECT_TRUE(Holds(bottomClient, 50, 150));

  const RectRegion topClient = VisibleRegion(top, DrawArea::Client);
  EXPECT_FALSE(Holds(topClient, 320, 60)) << "under the topmost window";
  // The topmost window covers x 300 to 350 and y 50 to 100 of this one, hence 50 by 50 less.
  EXPECT_EQ(Area(topClient), 250 * 250 - 50 * 50);
  const RectRegion topmostClient = VisibleRegion(topmost, DrawArea::Client);
  EXPECT_EQ(Area(topmostClient), 100 * 100) << "made first, still above the later windows";

  // The child is clipped to its parent's client area and lies under the top window anyway.
  EXPECT_TRUE(VisibleRegion(child, DrawArea::Client).Empty());
  // The child has the visible style itself; its hidden parent is what leaves it nothing to draw
  // on.
  EXPECT_TRUE(VisibleRegion(childOfHidden, DrawArea::Client).Empty());
  // Activation raises `bottom` above `top`, and its child comes along. Of the child's 150 to 300
  // only 150 to 200 lies inside the parent, in both directions.
  SetActiveWindow(bottom);
  const RectRegion childNow = VisibleRegion(child, DrawArea::Client);
  EXPECT_EQ(Area(childNow), 50 * 50) << "raised with its parent, still inside it";
  // The point lies in the child. The parent is clipped there although its style does not include
  // WS_CLIPCHILDREN.
  EXPECT_FALSE(Holds(VisibleRegion(bottom, DrawArea::Client), 160, 160))
      << "a parent does not draw over its children";
}

TEST_F(Painting, UpdateWindowPaintsAtOnceWhatWasInvalidated) {
  const HWND window = MakeWindow({0, 0, 100, 100});
  RecordPaints(window);
  Pump();
  paints_.clear();
  UpdateWindow(window);
  EXPECT_TRUE(paints_.empty()) << "nothing to paint";

  MessageSpy spy;
  spy.Only({WM_PAINT, WM_ERASEBKGND});
  const RECT part{10, 10, 20, 20};
  // TRUE asks for an erase, so the paint is followed by WM_ERASEBKGND from within BeginPaint. Both
  // count as sent, because UpdateWindow calls the procedure without going through the queue.
  InvalidateRect(window, &part, TRUE);
  UpdateWindow(window);
  EXPECT_TRUE(spy.Matches({
      {window, WM_PAINT, 0, 0, Delivery::Sent},
      {window, WM_ERASEBKGND, std::nullopt, 0, Delivery::Sent},
  }));
  InvalidateRect(window, &part, FALSE);
  InvalidateRect(window, nullptr, FALSE);
  // Validating the whole client area cancels both invalidations before it, so the UpdateWindow
  // that follows paints nothing. The two recorded paints are the erased one above and the one Pump
  // delivers at the end.
  ValidateRect(window, nullptr);
  UpdateWindow(window);
  InvalidateRect(window, &part, FALSE);
  Pump();
  EXPECT_EQ(paints_, (std::vector<Paint>{{window, part, false}, {window, part, false}}));
}

TEST_F(Painting, AnEraseLeftUndoneIsSaidInThePaintStruct) {
  // Zeroed, so the class has no background brush and the default erase has nothing to fill with.
  WNDCLASS bare{};
  bare.lpfnWndProc = UserTest::Procedure;
  bare.hInstance = platform().instance();
  bare.lpszClassName = "NoBrush";
  RegisterClass(&bare);
  const HWND window =
      CreateWindow("NoBrush", "", WS_POPUP, 10, 10, 50, 50, 0, 0, platform().instance(), nullptr);
  RecordPaints(window);
  // The window is made hidden and shown only now, so that the recording handler is in place before
  // its first paint.
  ShowWindow(window, SW_SHOW);
  Pump();
  EXPECT_EQ(paints_, (std::vector<Paint>{{window, {0, 0, 50, 50}, true}}));
  EXPECT_TRUE(SameColor(ColorAt(20, 20), kTeal)) << "no brush: nothing erased";
}

TEST_F(Painting, TheDefaultEraseFillsWithTheClassBrush) {
  MakeWindow({10, 10, 60, 60});
  Pump();
  EXPECT_TRUE(SameColor(ColorAt(10, 10), kWhite));
  EXPECT_TRUE(SameColor(ColorAt(59, 59), kWhite));
  // One pixel past the window's last, since the right and bottom edges are exclusive.
  EXPECT_TRUE(SameColor(ColorAt(60, 60), kTeal));
}

TEST_F(Painting, InvalidatingAParentRepaintsItsChildrenAfterIt) {
  const HWND parent = MakeWindow({0, 0, 100, 100});
  const HWND child = MakeChild(parent, {10, 10, 30, 30});
  RecordPaints(parent);
  RecordPaints(child);
  Pump();
  paints_.clear();
  InvalidateRect(parent, nullptr, FALSE);
  Pump();
  // Each rectangle is in its own window's client coordinates: the child at {10, 10, 30, 30} in its
  // parent reports {0, 0, 20, 20}.
  EXPECT_EQ(paints_, (std::vector<Paint>{{parent, {0, 0, 100, 100}, false},
                                         {child, {0, 0, 20, 20}, false}}));
}

TEST_F(Painting, WhatAWindowUncoversIsRepaintedBeneath) {
  struct Case {
    const char* what;
    std::function<void(HWND)> change;
  };
  // Three ways to give up the same area. The move goes to x 400 and y 300, clear of the old place
  // at 100 to 300, so all three cases can expect the same result.
  const Case cases[] = {
      {"destroyed", [](HWND top) { DestroyWindow(top); }},
      {"hidden", [](HWND top) { ShowWindow(top, SW_HIDE); }},
      {"moved away", [](HWND top) { MoveWindow(top, 400, 300, 200, 150, TRUE); }},
  };
  for (const Case& c : cases) {
    const HWND below = MakeWindow({0, 0, 200, 200});
    const HWND top = MakeWindow({100, 100, 300, 300});
    // Only the lower window is recorded, so the paint the moved window may need for itself does
    // not disturb the comparison.
    RecordPaints(below);
    Pump();
    // Something else shows where the top window is, so that a missed repaint shows.
    const HDC screen = GetDC(0);
    const RECT all{0, 0, 640, 480};
    FillRect(screen, &all, GetStockObject(BLACK_BRUSH));
    ReleaseDC(0, screen);
    // Drops the first paint, leaving only what the change itself causes.
    paints_.clear();
    c.change(top);
    Pump();
    // The two windows overlap from 100 to 200 in both directions. The lower one sits at the
    // screen's origin, so its client coordinates equal screen coordinates.
    EXPECT_EQ(paints_, (std::vector<Paint>{{below, {100, 100, 200, 200}, false}})) << c.what;
    EXPECT_TRUE(SameColor(ColorAt(150, 150), kWhite)) << c.what;
    // This point lay under the top window but outside the lower one, so the desktop has to fill
    // it. The point at 50 was never covered and keeps the black drawn over it.
    EXPECT_TRUE(SameColor(ColorAt(250, 250), kTeal)) << c.what << ": the desktop repaints";
    EXPECT_TRUE(SameColor(ColorAt(50, 50), kBlack)) << c.what << ": nothing else repaints";
    DestroyWindow(below);
    // Clears the screen for the next case. Where the case already destroyed this window, the call
    // gets a stale handle and is refused.
    DestroyWindow(top);
  }
}

TEST_F(Painting, ActivationRepaintsWhatTheRaiseUncovers) {
  const HWND below = MakeWindow({0, 0, 200, 200});
  const HWND top = MakeWindow({100, 100, 300, 300});
  RecordPaints(below);
  RecordPaints(top);
  Pump();
  paints_.clear();
  SetActiveWindow(below);
  Pump();
  // Only the quarter that was hidden is painted. The window that sinks has nothing newly visible,
  // so it records no paint.
  EXPECT_EQ(paints_, (std::vector<Paint>{{below, {100, 100, 200, 200}, false}}));
}

TEST_F(Painting, CaptionedWindowsHaveTheWindows31Look) {
  const HWND window = MakeWindow({100, 100, 300, 200}, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  Pump();
  RECT client;
  GetClientRect(window, &client);
  // The 100 rows lose 20 at the top (border at 100, caption from 101 to 118, line at 119) and one
  // at the bottom, which leaves 79 for the client area.
  EXPECT_EQ(client.bottom, 100 - 20 - 1) << "a one-pixel border round a caption bar of 19";
  EXPECT_EQ(client.right, 200 - 2);
  EXPECT_TRUE(SameColor(ColorAt(100, 150), kBlack)) << "border";
  EXPECT_TRUE(SameColor(ColorAt(290, 105), kDarkBlue)) << "active caption";
  EXPECT_TRUE(SameColor(ColorAt(105, 105), kGrey)) << "system-menu box";
  EXPECT_TRUE(SameColor(ColorAt(200, 119), kBlack)) << "line under the caption";
  EXPECT_TRUE(SameColor(ColorAt(200, 120), kWhite)) << "client area";
  bool titleDrawn = false;
  // Looks for any white pixel in place of a fixed one, so the test does not depend on letter
  // shapes or placing. It starts right of the system-menu box and stays inside the border.
  for (int x = 120; x < 299; ++x) {
    for (int y = 101; y < 119; ++y) titleDrawn = titleDrawn || SameColor(ColorAt(x, y), kWhite);
  }
  EXPECT_TRUE(titleDrawn) << "the title in white on the active caption";

  // The new window takes the activation, which turns the first caption inactive. It lies well away
  // from the sampled point.
  MakeWindow({400, 300, 500, 400});
  Pump();
  EXPECT_TRUE(SameColor(ColorAt(290, 105), kWhite)) << "inactive caption";
}

TEST_F(Painting, ADialogFrameIsThickWithADarkBorder) {
  const HWND dialog =
      MakeWindow({100, 100, 300, 200}, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME);
  Pump();
  RECT client;
  GetClientRect(dialog, &client);
  // Four pixels are lost on each side, here columns 100 to 103: black outside, the caption's
  // colour within, black again next to the client area.
  EXPECT_EQ(client.right, 200 - 8);
  EXPECT_TRUE(SameColor(ColorAt(100, 150), kBlack));
  EXPECT_TRUE(SameColor(ColorAt(101, 150), kDarkBlue)) << "the frame in the active colour";
  EXPECT_TRUE(SameColor(ColorAt(103, 150), kBlack));
}

TEST_F(Painting, TheHostHearsOfTopLevelWindowsTopmostFirst) {
  const HWND captioned = MakeWindow({10, 10, 110, 60}, WS_CAPTION | WS_VISIBLE);
  const HWND cover = MakeWindow({0, 0, 640, 480}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  MakeChild(captioned, {0, 0, 5, 5});
  // The topmost window is listed first though it was made second, and the child is not listed at
  // all.
  const auto& windows = platform().host().TopLevelWindows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].window, cover);
  // Its rectangle is the whole 640 by 480 screen; the move to 100 by 100 further down takes the
  // flag away again.
  EXPECT_TRUE(windows[0].covers);
  EXPECT_TRUE(RectEmpty(windows[0].caption));
  EXPECT_EQ(windows[1].window, captioned);
  EXPECT_FALSE(windows[1].covers);
  // The window starts at 10 and its border takes one row, so the caption begins at 11. The
  // exclusive bottom of 29 leaves out the line under the caption.
  EXPECT_EQ(windows[1].caption.top, 11);
  EXPECT_EQ(windows[1].caption.bottom, 29);
  // Hiding keeps the window's entry and only clears its flag; destroying a window is what shortens
  // the list.
  ShowWindow(captioned, SW_HIDE);
  EXPECT_FALSE(platform().host().TopLevelWindows()[1].visible);
  MoveWindow(cover, 5, 5, 100, 100, TRUE);
  EXPECT_EQ(platform().host().TopLevelWindows()[0].rect.left, 5);
  EXPECT_FALSE(platform().host().TopLevelWindows()[0].covers);
  DestroyWindow(cover);
  EXPECT_EQ(platform().host().TopLevelWindows().size(), 1u);
}

}  // namespace
}  // namespace win16
