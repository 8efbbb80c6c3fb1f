// Making and destroying windows: the messages on the way, their order, and what a stale handle
// gets afterwards.
#include "user/user_fixture.h"
#include "user/window_class.h"

namespace win16 {
namespace {

using Lifecycle = UserTest;

// 100 wide and 50 high at (10, 20); WM_SIZE and WM_MOVE are expected to carry these numbers.
constexpr RECT kRect{10, 20, 110, 70};

TEST_F(Lifecycle, VisiblePopupIsMadeShownActivatedAndPainted) {
  // The spy has to exist before the window does, since WM_NCCREATE and the rest are sent while
  // MakeWindow is still running.
  MessageSpy spy;
  const HWND window = MakeWindow(kRect);
  ASSERT_NE(window, 0);
  EXPECT_TRUE(spy.Matches({
      {window, WM_NCCREATE, 0, std::nullopt, Delivery::Sent},
      {window, WM_NCCALCSIZE, FALSE},
      {window, WM_CREATE},
      {window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 50)},
      {window, WM_MOVE, 0, MAKELPARAM(10, 20)},
      {window, WM_SHOWWINDOW, TRUE},
      {window, WM_ACTIVATEAPP, TRUE},
      {window, WM_QUERYNEWPALETTE},
      {window, WM_NCACTIVATE, TRUE},
      {window, WM_ACTIVATE, WA_ACTIVE, 0},
      {window, WM_SETFOCUS, 0},
  }));
  // Separates what creation sends from what the loop delivers later: painting is not part of
  // making the window.
  spy.Clear();
  Pump();
  // The paint arrives through the queue here, hence Posted; the erase is sent from inside its
  // handling.
  EXPECT_TRUE(spy.Matches({
      {window, WM_PAINT, 0, 0, Delivery::Posted},
      {window, WM_ERASEBKGND, std::nullopt, 0, Delivery::Sent},
  }));
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), window);
}

TEST_F(Lifecycle, CreationMessagesCarryTheCreateStruct) {
  // Serves twice: its address is passed as the creation parameter, and the procedure copies the
  // received structure to that address.
  CREATESTRUCT seen{};
  // The class's own procedure: handlers are set only once a window exists.
  WNDCLASS windowClass{};
  // A lambda without captures converts to a plain window procedure but cannot reach the test's
  // locals. The creation parameter carries the destination instead.
  windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
      *static_cast<CREATESTRUCT*>(CreateStructFromParam(lParam)->lpCreateParams) =
          *CreateStructFromParam(lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
  };
  windowClass.hInstance = platform().instance();
  windowClass.lpszClassName = "Recorder";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  const HWND made = CreateWindowEx(WS_EX_TOPMOST, "Recorder", "Title", WS_POPUP, 1, 2, 30, 40, 0, 0,
                                   platform().instance(), &seen);
  ASSERT_NE(made, 0);
  // The copied structure holds the parameter it was reached through, so it points back at itself.
  EXPECT_EQ(seen.lpCreateParams, &seen);
  EXPECT_EQ(seen.x, 1);
  EXPECT_EQ(seen.y, 2);
  EXPECT_EQ(seen.cx, 30);
  EXPECT_EQ(seen.cy, 40);
  EXPECT_STREQ(seen.lpszName, "Title");
  EXPECT_EQ(seen.dwExStyle, WS_EX_TOPMOST);
  char title[16];
  // The count leaves out the terminating zero.
  EXPECT_EQ(GetWindowText(made, title, sizeof title), 5);
  EXPECT_STREQ(title, "Title");
}

TEST_F(Lifecycle, RefusedCreationLeavesNoWindow) {
  struct Case {
    UINT refusedAt;
    LRESULT answer;
    std::vector<UINT> traffic;
  };
  // The two messages refuse with different answers, -1 and 0. A window refused at WM_CREATE has
  // already passed WM_NCCREATE and gets the full destruction pair; one refused at WM_NCCREATE gets
  // WM_NCDESTROY alone.
  const Case cases[] = {
      {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
      {WM_NCCREATE, 0, {WM_NCCREATE, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    // Static, because the procedure below captures nothing and can use only variables of static
    // duration. It is set by assignment since an initializer would run in the first round only.
    static const Case* refusing;
    refusing = &c;
    static HWND seen;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      // CreateWindow returns 0 here, so the procedure is the only place to learn the handle that
      // the traffic and IsWindow checks need.
      seen = window;
      if (message == refusing->refusedAt) return refusing->answer;
      return DefWindowProc(window, message, wParam, lParam);
    };
    windowClass.hInstance = platform().instance();
    // Each round registers its own class name, since a second registration of one name for the
    // same instance is refused.
    windowClass.lpszClassName = c.refusedAt == WM_CREATE ? "RefuseCreate" : "RefuseNcCreate";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    MessageSpy spy;
    EXPECT_EQ(CreateWindow(windowClass.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0,
                           platform().instance(), nullptr),
              0);
    EXPECT_EQ(spy.NumbersFor(seen), c.traffic) << MessageName(c.refusedAt);
    EXPECT_FALSE(IsWindow(seen));
  }
}

TEST_F(Lifecycle, CreationFailsWithoutSendingAnything) {
  const HWND parent = MakeWindow(kRect);
  const HWND stale = MakeWindow(kRect);
  // Destroyed before any spy exists, so its own messages cannot be taken for traffic of the failed
  // creations.
  DestroyWindow(stale);
  struct Case {
    const char* what;
    const char* className;
    DWORD style;
    HWND parent;
    bool injectFault;
  };
  const Case cases[] = {
      {"injected failure", kTestClass, WS_POPUP, 0, true},
      {"unknown class", "NoSuchClass", WS_POPUP, 0, false},
      {"child without parent", kTestClass, WS_CHILD, 0, false},
      {"child of a destroyed window", kTestClass, WS_CHILD, stale, false},
      {"popup owned by a destroyed window", kTestClass, WS_POPUP, stale, false},
  };
  for (const Case& c : cases) {
    if (c.injectFault) Ctx().faults.Inject(Fault::CreateWindow);
    MessageSpy spy;
    EXPECT_EQ(CreateWindow(c.className, "", c.style, 0, 0, 5, 5, c.parent, 0, platform().instance(),
                           nullptr),
              0)
        << c.what;
    EXPECT_TRUE(spy.Messages().empty()) << c.what;
    // Without this the injected failure could reach the following cases, which would then fail for
    // the wrong reason.
    Ctx().faults.ClearAll();
  }
  // The same class and a living parent do succeed, so the refusals above come from what each case
  // got wrong.
  EXPECT_NE(MakeChild(parent, {0, 0, 5, 5}), 0);
}

TEST_F(Lifecycle, DestructionTakesOwnedWindowsFirstThenParentsBeforeChildren) {
  const HWND owner = MakeWindow(kRect);
  const HWND child = MakeChild(owner, {0, 0, 50, 20});
  const HWND grandchild = MakeChild(child, {0, 0, 10, 10});
  // The parent passed is a child window, but a popup cannot be owned by one; ownership moves up to
  // the top-level window, and so `owned` dies with `owner`.
  const HWND owned = MakeWindow({200, 200, 250, 250}, WS_POPUP | WS_VISIBLE, 0, child);
  ASSERT_EQ(GetParent(owned), owner) << "a popup is owned by the top-level window";
  MessageSpy spy;
  spy.Only({WM_DESTROY, WM_NCDESTROY});
  EXPECT_TRUE(DestroyWindow(owner));
  // The owned popup is finished completely before its owner hears anything. Then WM_DESTROY goes
  // down from parent to child, and WM_NCDESTROY comes back up from the innermost.
  EXPECT_TRUE(spy.Matches({
      {owned, WM_DESTROY},
      {owned, WM_NCDESTROY},
      {owner, WM_DESTROY},
      {child, WM_DESTROY},
      {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY},
      {child, WM_NCDESTROY},
      {owner, WM_NCDESTROY},
  }));
  for (HWND window : {owner, child, grandchild, owned}) EXPECT_FALSE(IsWindow(window));
}

TEST_F(Lifecycle, DestroyingTheActiveWindowActivatesItsOwner) {
  const HWND owner = MakeWindow(kRect);
  // Made after the owner and so above it. If activation simply went to the next window down, this
  // one would get it.
  const HWND other = MakeWindow({300, 300, 350, 350});
  const HWND popup = MakeWindow({200, 200, 250, 250}, WS_POPUP | WS_VISIBLE, 0, owner);
  ASSERT_EQ(GetActiveWindow(), popup);
  MessageSpy spy;
  spy.Only({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY});
  DestroyWindow(popup);
  // Activation and focus move while the popup still exists, so it can answer WM_KILLFOCUS;
  // WM_DESTROY comes last. The low word of each WM_ACTIVATE lParam names the other window.
  EXPECT_TRUE(spy.Matches({
      {popup, WM_NCACTIVATE, FALSE},
      {popup, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(owner, 0)},
      {owner, WM_NCACTIVATE, TRUE},
      {owner, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(popup, 0)},
      {popup, WM_KILLFOCUS, owner},
      {owner, WM_SETFOCUS, popup},
      {popup, WM_DESTROY},
  }));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_NE(GetActiveWindow(), other);
}

TEST_F(Lifecycle, StaleHandlesAreRefused) {
  int calls = 0;
  const HWND window = MakeWindow(kRect);
  DestroyWindow(window);
  // Set on a handle that is already dead, so any message still delivered to it would be counted.
  Handle(window, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    ++calls;
    return 1;
  });
  // A live handle, but of a drawing object: a window function must check the kind of a handle, not
  // just that it is in use.
  const HWND notAWindow = GetStockObject(BLACK_BRUSH);
  for (HWND stale : {window, notAWindow, HWND{0xFFFF}}) {
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_EQ(SendMessage(stale, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(stale, WM_USER, 1, 2));
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_EQ(GetWindowWord(stale, GWW_ID), 0);
    EXPECT_EQ(GetWindowLong(stale, GWL_STYLE), 0);
    EXPECT_EQ(SetTimer(stale, 1, 10, nullptr), 0);
    EXPECT_EQ(GetDC(stale), 0);
    EXPECT_EQ(GetParent(stale), 0);
    EXPECT_EQ(SetFocus(stale), 0);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_NE(GetFocus(), window);
}

TEST_F(Lifecycle, WindowWordsAndLongs) {
  const HWND owner = MakeWindow(kRect, WS_POPUP, WS_EX_TOPMOST);
  const HWND child = MakeChild(owner, {1, 2, 3, 4}, 42);
  const HWND owned = MakeWindow(kRect, WS_POPUP, 0, child);
  // WS_OVERLAPPED is zero, so the caption bits read back below were added by window creation.
  const HWND overlapped = MakeWindow(kRect, WS_OVERLAPPED);

  EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), platform().instance());
  // One offset, two meanings: for a child it reads the parent, for a popup the owner. `owned` was
  // given `child` and still reports the top-level `owner`.
  EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), owner);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
  EXPECT_EQ(GetWindowWord(owned, GWW_HWNDPARENT), owner);
  EXPECT_EQ(GetWindowWord(owner, GWW_HWNDPARENT), 0);
  // The child was made visible too, so the style is masked down to the bit in question.
  EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & WS_CHILD, static_cast<LONG>(WS_CHILD));
  EXPECT_EQ(GetWindowLong(owner, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOPMOST));
  EXPECT_EQ(GetWindowLong(overlapped, GWL_STYLE) & WS_CAPTION, static_cast<LONG>(WS_CAPTION))
      << "an overlapped window always has a caption";
  EXPECT_TRUE(IsChild(owner, child));
  // Ownership does not make a window a child, and a window is not a child of itself.
  EXPECT_FALSE(IsChild(owner, owned));
  EXPECT_FALSE(IsChild(child, child));
}

TEST_F(Lifecycle, ExtraWindowBytesStayInsideTheClassShare) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  // Six bytes give offsets 0 to 5. A long at 2 fills 2 to 5 and just fits; at 3 it would need byte
  // 6.
  windowClass.cbWndExtra = 6;
  windowClass.hInstance = platform().instance();
  windowClass.lpszClassName = "WithExtra";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  const HWND window =
      CreateWindow("WithExtra", "", WS_POPUP, 0, 0, 5, 5, 0, 0, platform().instance(), nullptr);
  // The setters return the value they replace, and 0 here shows that the extra bytes start out
  // zeroed.
  EXPECT_EQ(SetWindowLong(window, 2, 0x12345678), 0);
  EXPECT_EQ(GetWindowLong(window, 2), 0x12345678);
  // Low word first: 0x12345678 at offset 2 puts 0x5678 at 2 and 0x1234 at 4. The word written
  // next, at 0, does not touch it.
  EXPECT_EQ(GetWindowWord(window, 4), 0x1234);
  EXPECT_EQ(SetWindowWord(window, 0, 7), 0);
  EXPECT_EQ(GetWindowWord(window, 0), 7);
  // Past the share: nothing read, nothing written.
  EXPECT_EQ(SetWindowLong(window, 3, -1), 0);
  EXPECT_EQ(GetWindowLong(window, 3), 0);
  EXPECT_EQ(GetWindowWord(window, 6), 0);
}

TEST_F(Lifecycle, ClassRegistration) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.hInstance = platform().instance();
  windowClass.lpszClassName = "Once";
  const ATOM atom = RegisterClass(&windowClass);
  EXPECT_NE(atom, 0);
  EXPECT_EQ(RegisterClass(&windowClass), 0) << "the same name twice for one instance";
  windowClass.lpszClassName = "ONCE";
  EXPECT_EQ(RegisterClass(&windowClass), 0) << "names ignore letter case";

  windowClass.lpszClassName = "Later";
  // The name is new, so only the injected fault can explain the 0.
  Ctx().faults.Inject(Fault::RegisterClass);
  EXPECT_EQ(RegisterClass(&windowClass), 0);
  Ctx().faults.ClearAll();

  windowClass.lpszClassName = "Everyone";
  // No instance owns this class. The window below is made for the program's instance, with the
  // name in lower case, and still finds it.
  windowClass.hInstance = 0;
  ASSERT_NE(RegisterSystemClass(windowClass), 0);
  const HWND window =
      CreateWindow("everyone", "", WS_POPUP, 0, 0, 5, 5, 0, 0, platform().instance(), nullptr);
  ASSERT_NE(window, 0) << "the platform's classes serve every program";
  // Room for four characters and the terminating zero, so the name is cut short and the count is
  // of what was copied.
  char name[5];
  EXPECT_EQ(GetClassName(window, name, sizeof name), 4);
  EXPECT_STREQ(name, "Ever");
  // The class belongs to the program's instance; asking with 0 does not find it and leaves it
  // registered for the next call.
  EXPECT_FALSE(UnregisterClass("Once", 0));
  EXPECT_TRUE(UnregisterClass("Once", platform().instance()));
}

TEST_F(Lifecycle, GetClassWordReadsTheClassRecord) {
  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS | CS_SAVEBITS;
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.hInstance = platform().instance();
  windowClass.hIcon = LoadIcon(0, IDI_HAND);
  windowClass.hCursor = LoadCursor(0, IDC_IBEAM);
  // A colour number plus one stands in for a brush handle, and GetClassWord must hand it back
  // unchanged.
  windowClass.hbrBackground = COLOR_WINDOW + 1;
  windowClass.lpszClassName = "Described";
  ASSERT_NE(RegisterClass(&windowClass), 0);
  const HWND window =
      CreateWindow("Described", "", WS_POPUP, 0, 0, 5, 5, 0, 0, platform().instance(), nullptr);
  EXPECT_EQ(GetClassWord(window, GCW_STYLE), CS_DBLCLKS | CS_SAVEBITS);
  // Loading the same stock icon again must give the same handle, or this comparison would fail;
  // the cursor check relies on the same.
  EXPECT_EQ(GetClassWord(window, GCW_HICON), LoadIcon(0, IDI_HAND));
  EXPECT_EQ(GetClassWord(window, GCW_HCURSOR), LoadCursor(0, IDC_IBEAM));
  EXPECT_EQ(GetClassWord(window, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
  EXPECT_EQ(GetClassWord(window, -2), 0) << "no such offset";
  DestroyWindow(window);
  // The class is still registered. The record is reached through the window, so a dead handle
  // reads 0.
  EXPECT_EQ(GetClassWord(window, GCW_STYLE), 0) << "no window";
}

TEST_F(Lifecycle, WindowTextGoesThroughTheProcedure) {
  const HWND window = MakeWindow(kRect);
  MessageSpy spy;
  spy.Only({WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH});
  SetWindowText(window, "Quorvellandine");
  char buffer[6];
  // Five characters and the terminating zero fill the buffer. The length asked for next is that of
  // the whole text, 14, whatever the buffer holds.
  EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "Quorv");
  EXPECT_EQ(GetWindowTextLength(window), 14);
  EXPECT_TRUE(spy.Matches({
      {window, WM_SETTEXT, 0},
      {window, WM_GETTEXT, sizeof buffer},
      {window, WM_GETTEXTLENGTH},
  }));
  // The first message recorded is WM_SETTEXT. Its lParam is a number standing for the text's
  // address, so a recorded one cannot be followed later.
  EXPECT_EQ(PointerFromParam(spy.Messages()[0].lParam), nullptr)
      << "the text's number means nothing once the call has returned";
}

}  // namespace
}  // namespace win16
