// The push button: pressed while the mouse holds it inside or Space is down, BN_CLICKED when
// the press ends on it, and the thick frame when it is the dialog's default.
#include <algorithm>

#include "user/control_paint.h"
#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_state.h"

namespace win16 {
namespace {

// The low four bits of the style hold the button's type; the rest are independent flags.
constexpr DWORD kButtonTypeMask = 0x000F;
constexpr LRESULT kStatePushed = 0x0004;
constexpr LRESULT kStateFocus = 0x0008;

// What is drawn and what holds the button are kept apart: when the mouse is dragged off, mouseHeld
// stays true while pushed turns false. Coming back inside pushes it again.
struct ButtonControl : ControlState {
  HFONT font = 0;
  bool pushed = false;  // drawn pressed
  bool focused = false;
  bool mouseHeld = false;  // the left button went down on it and is still down
  bool spaceHeld = false;
};

bool IsDefaultStyle(HWND window) {
  return (GetWindowLong(window, GWL_STYLE) & kButtonTypeMask) == BS_DEFPUSHBUTTON;
}

void Paint(HWND window, const ButtonControl& button) {
  PaintScope paint(window);
  const HDC dc = paint.dc();
  // Declared after the PaintScope, so it is destroyed first and the old font is back before
  // EndPaint.
  SelectionScope font(dc, ControlFontOrSystem(button.font));
  const HBRUSH background = PrepareControlColors(window, dc, CTLCOLOR_BTN);
  // This must follow PrepareControlColors, where the parent or the default sets a text colour of
  // its own.
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const RECT face = DrawPushButton(
      dc, paint.client(), IsDefaultStyle(window) ? ButtonFrame::Default : ButtonFrame::Plain,
      button.pushed ? ButtonPress::Down : ButtonPress::Up, background);
  // Longer labels are cut to 255 characters and the closing zero.
  char text[256];
  const int length = GetWindowText(window, text, sizeof text);
  const TextTone tone = IsWindowEnabled(window) ? TextTone::Normal : TextTone::Greyed;
  const RECT drawn = DrawControlText(dc, std::string_view(text, length), face,
                                     DT_CENTER | DT_VCENTER | DT_SINGLELINE, tone);
  if (button.focused && length > 0) {
    // The focus rectangle stands two pixels off the text at the sides and one above and below, but
    // stays within the face. In a face from 3 to 97, text from 30 to 70 gives 28 to 72, while text
    // from 4 to 96 gives 3 to 97.
    const RECT around{static_cast<SHORT>(std::max<int>(drawn.left - 2, face.left)),
                      static_cast<SHORT>(std::max<int>(drawn.top - 1, face.top)),
                      static_cast<SHORT>(std::min<int>(drawn.right + 2, face.right)),
                      static_cast<SHORT>(std::min<int>(drawn.bottom + 1, face.bottom))};
    DrawFocusRect(dc, &around);
  }
}

void ShowPushed(HWND window, ButtonControl& button, bool pushed) {
  // Mouse moves and repeated keys call this often, so an unchanged state causes no repaint.
  if (button.pushed == pushed) return;
  button.pushed = pushed;
  InvalidateRect(window, nullptr, FALSE);
}

bool Inside(HWND window, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  // While the mouse is captured the point can lie left of or above the button, so the halves are
  // read as signed. The right and bottom edges are outside: on a button 80 wide, 79 is in and 80
  // is out.
  const int x = static_cast<SHORT>(LOWORD(point));
  const int y = static_cast<SHORT>(HIWORD(point));
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// Ends a press; a press that ends with the button still pushed is a click.
void Release(HWND window, ButtonControl& button) {
  // Read first, because ShowPushed clears it.
  const bool clicked = button.pushed;
  ShowPushed(window, button, false);
  // The parent may destroy the button while it handles the click, so this comes last and button
  // must not be used after it.
  if (clicked) NotifyParent(window, BN_CLICKED);
}

void OnButtonDown(HWND window, ButtonControl& button) {
  if (GetFocus() != window) SetFocus(window);
  button.mouseHeld = true;
  // With the capture the button still hears of moves and the release when the pointer is outside
  // it.
  SetCapture(window);
  ShowPushed(window, button, true);
}

void OnButtonUp(HWND window, ButtonControl& button) {
  // A release whose press began somewhere else is not this button's and must not click.
  if (!button.mouseHeld) return;
  button.mouseHeld = false;
  ReleaseCapture();
  Release(window, button);
}

void OnKey(HWND window, ButtonControl& button, UINT message, WPARAM key) {
  // Space does nothing while the mouse holds the button, so one press cannot end twice.
  if (key != VK_SPACE || button.mouseHeld) return;
  if (message == WM_KEYDOWN) {
    button.spaceHeld = true;
    ShowPushed(window, button, true);
  } else if (button.spaceHeld) {
    // Only a Space that went down here clicks. One pressed in another control and let go after the
    // focus moved here finds spaceHeld false.
    button.spaceHeld = false;
    Release(window, button);
  }
}

void OnFocus(HWND window, ButtonControl& button, bool focused, HWND newFocus) {
  button.focused = focused;
  if (!focused) {
    // A press the focus leaves behind does not click.
    button.spaceHeld = false;
    button.pushed = false;
  }
  InvalidateRect(window, nullptr, FALSE);
  const HWND parent = GetParent(window);
  // On WM_KILLFOCUS wParam names the window gaining the focus, but on WM_SETFOCUS the one that
  // lost it, so the button passes itself in that case.
  if (parent != 0) DefaultFrameFollowsFocus(parent, focused ? window : newFocus);
}

void SetStyle(HWND window, WPARAM style, BOOL redraw) {
  const LONG old = GetWindowLong(window, GWL_STYLE);
  // Only the type bits are replaced: 0x50010000 with BS_DEFPUSHBUTTON, 1, becomes 0x50010001, and
  // visibility and the other flags stay.
  const LONG changed = (old & ~static_cast<LONG>(kButtonTypeMask)) | (style & kButtonTypeMask);
  if (changed == old) return;
  SetWindowLong(window, GWL_STYLE, changed);
  if (redraw) InvalidateRect(window, nullptr, FALSE);
}

bool Create(HWND window) {
  return AttachControl(window, std::make_unique<ButtonControl>()) != nullptr;
}

LRESULT HandleMessage(HWND window, ButtonControl& button, UINT message, WPARAM wParam,
                      LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window, button);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole button
    case WM_SETFONT:
      button.font = wParam;
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return button.font;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (IsDefaultStyle(window) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default stores a new title first, so the repaint that follows shows it. WM_ENABLE
      // needs the repaint as well, for the text's grey tone.
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(window, button, message == WM_SETFOCUS, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treated as a press, it gives a
    // click of its own.
    case WM_LBUTTONDBLCLK:
      OnButtonDown(window, button);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off lifts the button and dragging back pushes it, so a release outside finds it
      // up and does not click.
      if (button.mouseHeld) ShowPushed(window, button, Inside(window, lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(window, button);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(window, button, message, wParam);
      return 0;
    case BM_GETSTATE:
      return (button.pushed ? kStatePushed : 0) | (button.focused ? kStateFocus : 0);
    case BM_SETSTATE:
      // This changes the look only; the parent is not notified.
      ShowPushed(window, button, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      SetStyle(window, wParam, LOWORD(lParam));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is attached at WM_NCCREATE, and FALSE stops the creation when that fails.
  if (message == WM_NCCREATE && !Create(window)) return FALSE;
  ButtonControl* button = FindControl<ButtonControl>(window);
  // Messages that arrive while no state is attached get the default handling.
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return HandleMessage(window, *button, message, wParam, lParam);
}

}  // namespace win16
