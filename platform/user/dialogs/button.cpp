// Push buttons and check boxes: pressed while the mouse holds them inside or Space is down,
// BN_CLICKED when the press ends on them. A push button shows the thick frame when it is the
// dialog's default; an automatic check box changes its check with every click.
#include <algorithm>

#include "user/control_paint.h"
#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_state.h"

namespace win16 {
namespace {

constexpr DWORD kButtonTypeMask = 0x000F;
constexpr LRESULT kStatePushed = 0x0004;
constexpr LRESULT kStateFocus = 0x0008;
// The check box's square, and the gap between it and the text, in lines of the look.
constexpr int kCheckBoxSize = 12;
constexpr int kCheckBoxGap = 4;

struct ButtonControl : ControlState {
  HFONT font = 0;
  bool pushed = false;  // drawn pressed
  bool focused = false;
  bool mouseHeld = false;  // the left button went down on it and is still down
  bool spaceHeld = false;
  bool checked = false;
};

DWORD ButtonType(HWND window) {
  return GetWindowLong(window, GWL_STYLE) & kButtonTypeMask;
}

bool IsDefaultStyle(HWND window) {
  return ButtonType(window) == BS_DEFPUSHBUTTON;
}

bool IsCheckBox(HWND window) {
  return ButtonType(window) == BS_CHECKBOX || ButtonType(window) == BS_AUTOCHECKBOX;
}

// The button's text in `area`, with the focus rectangle round it (kept inside `area`) while
// the button has the focus.
void DrawButtonText(HWND window, const ButtonControl& button, HDC dc, const RECT& area,
                    UINT format) {
  char text[256];
  const int length = GetWindowText(window, text, sizeof text);
  const TextTone tone = IsWindowEnabled(window) ? TextTone::Normal : TextTone::Greyed;
  const RECT drawn = DrawControlText(dc, std::string_view(text, length), area,
                                     format | DT_VCENTER | DT_SINGLELINE, tone);
  if (button.focused && length > 0) {
    const int line = LookLine();
    const RECT around{static_cast<SHORT>(std::max<int>(drawn.left - 2 * line, area.left)),
                      static_cast<SHORT>(std::max<int>(drawn.top - line, area.top)),
                      static_cast<SHORT>(std::min<int>(drawn.right + 2 * line, area.right)),
                      static_cast<SHORT>(std::min<int>(drawn.bottom + line, area.bottom))};
    DrawFocusRect(dc, &around);
  }
}

// The check mark: both diagonals of `box`, `line` pixels thick. A pen that wide draws round the
// points it passes, so they run that much inside the box.
void DrawCross(HDC dc, const RECT& box, int line) {
  const int before = line / 2;
  const int after = line - 1 - before;
  const RECT path{static_cast<SHORT>(box.left + before), static_cast<SHORT>(box.top + before),
                  static_cast<SHORT>(box.right - after), static_cast<SHORT>(box.bottom - after)};
  const HPEN pen = CreatePen(PS_SOLID, line, RGB(0, 0, 0));
  {
    SelectionScope selected(dc, pen);
    MoveTo(dc, path.left, path.top);
    LineTo(dc, path.right, path.bottom);
    MoveTo(dc, path.right - 1, path.top);
    LineTo(dc, path.left - 1, path.bottom);
  }
  DeleteObject(pen);
}

void PaintPushButton(HWND window, const ButtonControl& button, HDC dc, const RECT& client,
                     HBRUSH background) {
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const RECT face =
      DrawPushButton(dc, client, IsDefaultStyle(window) ? ButtonFrame::Default : ButtonFrame::Plain,
                     button.pushed ? ButtonPress::Down : ButtonPress::Up, background);
  DrawButtonText(window, button, dc, face, DT_CENTER);
}

// A square with a black frame at the left, twice as thick while pressed, crossed when
// checked; the text beside it.
void PaintCheckBox(HWND window, const ButtonControl& button, HDC dc, const RECT& client,
                   HBRUSH background) {
  FillRect(dc, &client, background);
  const int line = LookLine();
  const int size = kCheckBoxSize * line;
  const auto top = static_cast<SHORT>((client.top + client.bottom - size) / 2);
  const RECT box{client.left, top, static_cast<SHORT>(client.left + size),
                 static_cast<SHORT>(top + size)};
  FillRect(dc, &box, SystemColorBrush(COLOR_WINDOW));
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FrameInward(dc, box, black, button.pushed ? 2 * line : line);
  if (button.checked) DrawCross(dc, box, line);
  const RECT label{static_cast<SHORT>(box.right + kCheckBoxGap * line), client.top, client.right,
                   client.bottom};
  DrawButtonText(window, button, dc, label, DT_LEFT);
}

void Paint(HWND window, const ButtonControl& button) {
  PaintScope paint(window);
  const HDC dc = paint.dc();
  SelectionScope font(dc, ControlFontOrSystem(button.font));
  const HBRUSH background = PrepareControlColors(window, dc, CTLCOLOR_BTN);
  if (IsCheckBox(window)) {
    PaintCheckBox(window, button, dc, paint.client(), background);
  } else {
    PaintPushButton(window, button, dc, paint.client(), background);
  }
}

void SetCheck(HWND window, ButtonControl& button, bool checked) {
  if (button.checked == checked) return;
  button.checked = checked;
  InvalidateRect(window, nullptr, FALSE);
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
  const bool clicked = button.pushed;
  ShowPushed(window, button, false);
  if (!clicked) return;
  if (ButtonType(window) == BS_AUTOCHECKBOX) SetCheck(window, button, !button.checked);
  NotifyParent(window, BN_CLICKED);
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

std::unique_ptr<ButtonControl> Make(LPARAM) {
  return std::make_unique<ButtonControl>();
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
      if (IsCheckBox(window)) return DLGC_BUTTON;
      return DLGC_BUTTON | (IsDefaultStyle(window) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(window, button, message == WM_SETFOCUS, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(window, button);
      return 0;
    case WM_MOUSEMOVE:
      if (button.mouseHeld) ShowPushed(window, button, Inside(window, lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(window, button);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(window, button, message, wParam);
      return 0;
    case BM_GETCHECK:
      return button.checked ? 1 : 0;
    case BM_SETCHECK:
      SetCheck(window, button, wParam != 0);
      return 0;
    case BM_GETSTATE:
      return (button.checked ? 1 : 0) | (button.pushed ? kStatePushed : 0) |
             (button.focused ? kStateFocus : 0);
    case BM_SETSTATE:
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
  return ControlEntry(window, message, wParam, lParam, Make, HandleMessage);
}

}  // namespace win16
