// MessageBox: a small modal dialog made at run time, with an icon, the text broken into lines to
// fit, and a row of push buttons; it ends with the id of the button chosen.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "user/control_paint.h"
#include "user/dialogs/dialog_window.h"
#include "user/window_tree.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// The type packs three choices into separate hex digits: 0x0124 asks for Yes and No (4), the
// question icon (0x20) and the second button as default (0x100).
constexpr UINT kButtonSetMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;
constexpr UINT kDefaultButtonMask = 0x0F00;
// Shared by the icon and the text, so that MessageBoxProc can tell them from the buttons.
constexpr SHORT kStaticId = -1;

struct ButtonSpec {
  int id;
  const char* label;
};

// The tables are static because the returned span only points at them. An unknown set falls back
// to OK, so the span is never empty, and MessageBox relies on that when it subtracts one from its
// size.
std::span<const ButtonSpec> ButtonsOf(UINT type) {
  static const ButtonSpec ok[] = {{IDOK, "OK"}};
  static const ButtonSpec okCancel[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
  static const ButtonSpec abortRetryIgnore[] = {
      {IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
  static const ButtonSpec yesNoCancel[] = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
  static const ButtonSpec yesNo[] = {{IDYES, "&Yes"}, {IDNO, "&No"}};
  static const ButtonSpec retryCancel[] = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
  switch (type & kButtonSetMask) {
    case MB_OKCANCEL:
      return okCancel;
    case MB_ABORTRETRYIGNORE:
      return abortRetryIgnore;
    case MB_YESNOCANCEL:
      return yesNoCancel;
    case MB_YESNO:
      return yesNo;
    case MB_RETRYCANCEL:
      return retryCancel;
    default:
      return ok;
  }
}

// Null means no icon: Arrange then keeps no room for one and AddControls makes no control.
LPCSTR IconOf(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

// Any button ends the box with its id. Escape and Close ask for Cancel: a box without a Cancel
// button takes that as OK when OK is its only button, and otherwise stays.
BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    // The focus starts on the default button, whichever of the row it is.
    const HWND button = GetDlgItem(box, LOWORD(SendMessage(box, DM_GETDEFID, 0, 0)));
    if (button != 0) SetFocus(button);
    // FALSE tells the dialog manager that the focus has been set here and is not to be moved to
    // the first control.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  // The cast turns an id of 0xFFFF back into -1, so a command carrying the static controls' id
  // does not end the box although GetDlgItem finds a control for it.
  if (GetDlgItem(box, wParam) != 0 && static_cast<SHORT>(wParam) != kStaticId) {
    EndDialog(box, wParam);
  } else if (wParam == IDCANCEL && GetDlgItem(box, IDOK) != 0 && GetDlgItem(box, IDNO) == 0 &&
             GetDlgItem(box, IDRETRY) == 0) {
    EndDialog(box, IDOK);
  }
  return TRUE;
}

// Sizes in pixels. All but the icon size come from the font, so the box grows with it.
struct Metrics {
  int charWidth;
  int charHeight;
  int margin;
  int iconSize;
  int buttonWidth;
  int buttonHeight;
  int buttonGap;
};

// Rectangles in client coordinates. `buttons` follows the order of the button specs, and
// AddControls pairs the two by index.
struct Layout {
  RECT icon{};
  RECT text{};
  std::vector<RECT> buttons;
  int clientWidth = 0;
  int clientHeight = 0;
};

RECT Box(int left, int top, int width, int height) {
  return RECT{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(left + width),
              static_cast<SHORT>(top + height)};
}

// The context must have the dialog's font selected. With characters 8 wide and 16 high, the margin
// and gap are 16 and a button is 28 high and at least 80 wide. A label 60 wide raises that to 92,
// for every button in the row, so that they all match.
Metrics MeasureMetrics(HDC dc, std::span<const ButtonSpec> buttons) {
  TEXTMETRIC text{};
  GetTextMetrics(dc, &text);
  Metrics metrics{.charWidth = std::max<int>(1, text.tmAveCharWidth),
                  .charHeight = std::max<int>(1, text.tmHeight),
                  .margin = 0,
                  .iconSize = GetSystemMetrics(SM_CXICON),
                  .buttonWidth = 0,
                  .buttonHeight = 0,
                  .buttonGap = 0};
  metrics.margin = metrics.charWidth * 2;
  metrics.buttonHeight = metrics.charHeight * 7 / 4;
  metrics.buttonGap = metrics.charWidth * 2;
  metrics.buttonWidth = metrics.charWidth * 10;
  for (const ButtonSpec& button : buttons) {
    RECT label{0, 0, 0, 0};
    // DT_CALCRECT only measures. Without DT_NOPREFIX the ampersand counts as a mnemonic mark and
    // adds no width.
    DrawText(dc, button.label, -1, &label, DT_CALCRECT | DT_SINGLELINE);
    metrics.buttonWidth = std::max(metrics.buttonWidth, label.right + metrics.charWidth * 4);
  }
  return metrics;
}

// Works out the whole box before any window exists: icon and text side by side, the button row
// below, and a client area wide enough for the widest of body, row and caption.
Layout Arrange(HDC dc, const std::string& text, bool hasIcon, std::span<const ButtonSpec> buttons,
               const std::string& caption) {
  const Metrics m = MeasureMetrics(dc, buttons);
  Layout layout;
  const int textLeft = m.margin + (hasIcon ? m.iconSize + m.margin : 0);
  // An empty text takes no room: the box is as small as its buttons and caption let it be.
  RECT textSize{0, 0, 0, 0};
  if (!text.empty()) {
    // Sets the width at which lines break, five eighths of the screen: 400 pixels on a screen 640
    // wide.
    textSize.right = static_cast<SHORT>(GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textSize,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  // The taller of icon and text sets the height, and the text is centred in it: with a margin of
  // 16, a 32-high icon and 16-high text, the text starts at 24. The icon itself stays at the top
  // margin.
  const int bodyHeight = std::max(hasIcon ? m.iconSize : 0, static_cast<int>(textSize.bottom));
  if (hasIcon) layout.icon = Box(m.margin, m.margin, m.iconSize, m.iconSize);
  layout.text =
      Box(textLeft, m.margin + (bodyHeight - textSize.bottom) / 2, textSize.right, textSize.bottom);

  const int count = static_cast<int>(buttons.size());
  // Gaps stand only between buttons: three of 80 with gaps of 16 take 272.
  const int rowWidth = count * m.buttonWidth + (count - 1) * m.buttonGap;
  RECT captionSize{0, 0, 0, 0};
  DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &captionSize,
           DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  layout.clientWidth = std::max({textLeft + textSize.right + m.margin, rowWidth + 2 * m.margin,
                                 captionSize.right + 4 * m.margin});
  const int rowTop = m.margin + bodyHeight + m.margin;
  // The client width includes the row and two margins, so this is never less than one margin.
  int left = (layout.clientWidth - rowWidth) / 2;
  for (int i = 0; i < count; ++i, left += m.buttonWidth + m.buttonGap) {
    layout.buttons.push_back(Box(left, rowTop, m.buttonWidth, m.buttonHeight));
  }
  layout.clientHeight = rowTop + m.buttonHeight + m.margin;
  return layout;
}

// Uses the window's outer size, frame included, and leaves it unchanged.
void CentreOnScreen(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, FALSE);
}

// Stops at the first control that cannot be made; the caller then destroys the box with whatever
// it already holds. The items carry zero coordinates because the place of each comes from the
// layout's rectangle.
bool AddControls(HWND box, const Layout& layout, LPCSTR icon, const std::string& text,
                 std::span<const ButtonSpec> buttons, std::size_t defaultIndex) {
  if (icon != nullptr) {
    const HWND iconControl = AddDialogControl(
        box, DialogItem{"static", "", kStaticId, 0, 0, 0, 0, WS_VISIBLE | SS_ICON}, layout.icon);
    if (iconControl == 0) return false;
    SendMessage(iconControl, STM_SETICON, LoadIcon(0, icon), 0);
  }
  const DialogItem textItem{"static", text, kStaticId, 0,
                            0,        0,    0,         WS_VISIBLE | SS_LEFT | SS_NOPREFIX};
  if (AddDialogControl(box, textItem, layout.text) == 0) return false;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Only the first button starts a group, so the arrow keys move within the whole row.
    const DialogItem item{"button",
                          buttons[i].label,
                          static_cast<SHORT>(buttons[i].id),
                          0,
                          0,
                          0,
                          0,
                          WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | kind};
    if (AddDialogControl(box, item, layout.buttons[i]) == 0) return false;
  }
  return true;
}

}  // namespace

}  // namespace win16

using namespace win16;

// Returns the id of the chosen button, or 0 when the box could not be built. A child window given
// as owner is replaced by its top-level ancestor.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  owner = owner != 0 ? TopLevelAncestor(owner) : 0;
  const std::string body = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : "Error";
  const std::span<const ButtonSpec> buttons = ButtonsOf(type);
  // A default beyond the row falls on the last button: asking for the third of two gives min(2,
  // 1), index 1.
  const std::size_t defaultIndex =
      std::min<std::size_t>((type & kDefaultButtonMask) >> 8, buttons.size() - 1);
  const LPCSTR icon = IconOf(type);
  const HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));

  Layout layout;
  {
    // Measures with the same font the dialog is given below, so the sizes match what is drawn.
    WindowFontDC screen(0, font);
    if (screen.dc() == 0) return 0;
    layout = Arrange(screen.dc(), body, icon != nullptr, buttons, title);
  }
  // The font is a stock object, so the dialog is told that it does not own it.
  const HWND box = CreateDialogWindow(DialogFrame{
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      .caption = title,
      .origin = POINT{0, 0},
      .clientWidth = layout.clientWidth,
      .clientHeight = layout.clientHeight,
      .owner = owner,
      .instance = owner != 0 ? GetWindowWord(owner, GWW_HINSTANCE) : HINSTANCE{0},
      .procedure = MessageBoxProc,
      .font = font,
      .ownsFont = false,
  });
  if (box == 0) return 0;
  if (!AddControls(box, layout, icon, body, buttons, defaultIndex)) {
    DestroyWindow(box);
    return 0;
  }
  // The box was created at the origin without WS_VISIBLE, so it is moved into place before the
  // modal loop starts.
  CentreOnScreen(box);
  return RunModalDialog(box, owner, MSGF_MESSAGEBOX);
}

// Every kind of beep is the display's one bell.
void MessageBeep(UINT /*type*/) {
  Ctx().host->Beep();
}
