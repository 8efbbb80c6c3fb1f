#include "arrow/arrow_control.h"

#include "frame/saver_main.h"

WORD TrackedPress;
HWND ArrowParent;
RECT UpperHalfRect;
RECT LowerHalfRect;
RECT* InvertedHalf;
TIMERPROC RepeatThunk;
HWND TrackedArrow;
WORD EndScrollOwed;

namespace {

constexpr UINT kArrowClassStyle = CS_HREDRAW | CS_VREDRAW;
// The base codes: add the half index for the code of either half.
constexpr WPARAM kLineBase = SB_LINEUP;
constexpr WPARAM kPageBase = SB_PAGEUP;
constexpr WPARAM kLeftJumpBase = SB_TOP;
// The thumb codes stand for jumps here: SB_THUMBPOSITION is 4, so the lower half (index 1) sends
// 5, SB_THUMBTRACK.
constexpr WPARAM kRightJumpBase = SB_THUMBPOSITION;

RECT* HalfRect(int half) {
  return half == kUpperHalf ? &UpperHalfRect : &LowerHalfRect;
}

int HalfIndex(const RECT* rect) {
  return rect == &UpperHalfRect ? kUpperHalf : kLowerHalf;
}

void Notify(HWND window, WPARAM code) {
  const WORD id = GetWindowWord(window, GWW_ID);
  SendMessage(ArrowParent, WM_VSCROLL, code, MAKELPARAM(id, window));
}

// PtInRect leaves out the bottom edge, so one row belongs to neither half. With top 100 and bottom
// 121, mid is 110: the upper half covers rows 100 to 109 and the lower starts at 111.
void ComputeHalves(HWND window) {
  GetWindowRect(window, &UpperHalfRect);
  CopyRect(&LowerHalfRect, &UpperHalfRect);
  const auto mid = static_cast<SHORT>((UpperHalfRect.top + UpperHalfRect.bottom) / 2);
  UpperHalfRect.bottom = mid;
  LowerHalfRect.top = static_cast<SHORT>(mid + 1);
}

void SendJumpPair(HWND window, bool rightButton) {
  const int half = ArrowHalfAtCursor();
  if (half != kNoHalf) Notify(window, (rightButton ? kRightJumpBase : kLeftJumpBase) + half);
  Notify(window, SB_ENDSCROLL);
}

void StopRepeat(HWND window) {
  if (RepeatThunk == nullptr) return;
  // The timer goes before the thunk, since it calls through it.
  KillTimer(window, GetWindowWord(window, GWW_ID));
  FreeProcInstanceOf(RepeatThunk);
  RepeatThunk = nullptr;
}

void StartRepeat(HWND window) {
  RepeatThunk = MakeProcInstanceOf(&ArrowRepeatProc, InstanceHandle);
  if (RepeatThunk == nullptr) return;
  if (SetTimer(window, GetWindowWord(window, GWW_ID), kFirstRepeatDelay, RepeatThunk) == 0) {
    StopRepeat(window);
  }
}

void ForgetPress() {
  TrackedPress = 0;
  TrackedArrow = 0;
  InvertedHalf = nullptr;
  EndScrollOwed = 0;
}

// Ends the tracked press as its release would: the capture let go, the plain look back, and
// SB_ENDSCROLL when a series without Shift is open.
void EndPress(HWND window) {
  const bool endScroll = EndScrollOwed != 0;
  // Zeroed before the calls below, which can let other messages in: a nested move or destroy then
  // finds no tracked press and does not end this one twice.
  TrackedPress = 0;
  if (GetCapture() == window) ReleaseCapture();
  if (InvertedHalf != nullptr) ToggleArrowHalf(window, HalfIndex(InvertedHalf));
  if (endScroll) Notify(window, SB_ENDSCROLL);
  StopRepeat(window);
  ForgetPress();
}

// A press whose control has let the capture go (another window took it) is over.
bool EndPressIfCaptureLost() {
  if (TrackedPress == 0 || GetCapture() == TrackedArrow) return false;
  EndPress(TrackedArrow);
  return true;
}

void OnPress(HWND window, UINT message, WPARAM keyFlags) {
  EndPressIfCaptureLost();
  // The capture is still held, so this is the other button going down; it is ignored, and
  // OnRelease ignores its release too.
  if (TrackedPress != 0) return;
  TrackedPress = static_cast<WORD>(message);
  TrackedArrow = window;
  SetCapture(window);
  ArrowParent = GetParent(window);
  ComputeHalves(window);
  const int half = ArrowHalfAtCursor();
  InvertedHalf = nullptr;
  if (half != kNoHalf) ToggleArrowHalf(window, half);
  const bool rightButton = message == WM_RBUTTONDOWN;
  // SendJumpPair sends its own SB_ENDSCROLL, so EndScrollOwed stays 0 and the release does not
  // send a second one. No timer starts either.
  if (keyFlags & MK_SHIFT) {
    SendJumpPair(window, rightButton);
    return;
  }
  if (half != kNoHalf) Notify(window, (rightButton ? kPageBase : kLineBase) + half);
  // The parent may have destroyed the control on that notification.
  if (TrackedArrow != window) return;
  EndScrollOwed = 1;
  StartRepeat(window);
}

// The release ends the press on the control that tracks it, whichever control it reached.
void OnRelease(UINT message) {
  if (EndPressIfCaptureLost() || message != static_cast<UINT>(TrackedPress + 1)) return;
  EndPress(TrackedArrow);
}

void FollowCursor(HWND window) {
  if (TrackedPress == 0 || EndPressIfCaptureLost()) return;
  const int half = ArrowHalfAtCursor();
  RECT* wanted = half == kNoHalf ? nullptr : HalfRect(half);
  if (wanted == InvertedHalf) return;
  if (InvertedHalf != nullptr) ToggleArrowHalf(window, HalfIndex(InvertedHalf));
  if (wanted != nullptr) {
    ToggleArrowHalf(window, half);
  } else {
    // Needed because ToggleArrowHalf leaves InvertedHalf set even when it has just removed the
    // highlight.
    InvertedHalf = nullptr;
  }
}

// The tracked control goes away mid-press: its timer and instance go with it, so that the
// next press on any "cpArrow" starts afresh.
void OnDestroy(HWND window) {
  if (TrackedPress == 0 || window != TrackedArrow) return;
  StopRepeat(window);
  ForgetPress();
}

}  // namespace

ATOM RegisterArrowControlClass(HINSTANCE instance) {
  WNDCLASS arrowClass{};
  arrowClass.style = kArrowClassStyle;
  arrowClass.lpfnWndProc = &ARROWCONTROLPROC;
  arrowClass.hInstance = instance;
  arrowClass.hCursor = LoadCursor(0, IDC_ARROW);
  arrowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  arrowClass.lpszClassName = kArrowClassName;
  return RegisterClass(&arrowClass);
}

LRESULT ARROWCONTROLPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintArrowControl(window);
      return 0;
    case WM_MOUSEMOVE:
      FollowCursor(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnPress(window, message, wParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnRelease(message);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      SendJumpPair(window, message == WM_RBUTTONDBLCLK);
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void ArrowRepeatProc(HWND window, UINT, UINT timerId, DWORD) {
  if (EndPressIfCaptureLost()) return;
  const int half = ArrowHalfAtCursor();
  if (half != kNoHalf) {
    Notify(window, (TrackedPress == WM_RBUTTONDOWN ? kPageBase : kLineBase) + half);
  }
  // Setting the same window and id replaces the running timer, so the first wait of 200 ms gives
  // way to steps of 50 ms. It goes on outside both halves, so steps resume when the cursor
  // returns.
  SetTimer(window, timerId, kRepeatInterval, RepeatThunk);
}

int ArrowHalfAtCursor() {
  const DWORD position = GetMessagePos();
  // The SHORT casts keep the sign: a word of 0xFFFF is screen coordinate -1, not 65535.
  const POINT cursor{static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
  if (PtInRect(&UpperHalfRect, cursor)) return kUpperHalf;
  if (PtInRect(&LowerHalfRect, cursor)) return kLowerHalf;
  return kNoHalf;
}

// Inverting twice restores the area, so the one call both shows and takes away the highlight.
void ToggleArrowHalf(HWND window, int half) {
  InvertedHalf = HalfRect(half);
  const HDC dc = GetDC(window);
  POINT topLeft{InvertedHalf->left, InvertedHalf->top};
  POINT bottomRight{InvertedHalf->right, InvertedHalf->bottom};
  ScreenToClient(window, &topLeft);
  ScreenToClient(window, &bottomRight);
  const RECT area{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  InvertRect(dc, &area);
  // Takes the area out of the update region, so that a pending WM_PAINT does not draw the plain
  // look over the inversion and leave InvertedHalf out of step with the screen.
  ValidateRect(window, &area);
  ReleaseDC(window, dc);
}
