// Static controls: a text (left, centred or right, broken at words, greyed when disabled, with
// '&' marking the mnemonic) or an icon.
#include <cstdlib>
#include <string>

#include "user/control_paint.h"
#include "user/dialogs/dialog_controls.h"
#include "user/dialogs/dialog_state.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// The low four bits hold one type number, not separate flags, so they are compared as a whole:
// SS_ICON (3) has the bits of both SS_CENTER (1) and SS_RIGHT (2).
constexpr DWORD kStaticTypeMask = 0x000F;

struct StaticControl : ControlState {
  HFONT font = 0;
  HICON icon = 0;
};

DWORD StaticType(HWND window) {
  return GetWindowLong(window, GWL_STYLE) & kStaticTypeMask;
}

// With neither SS_CENTER nor SS_RIGHT no alignment flag is added, which leaves the text at the
// left, as DT_LEFT is 0.
UINT TextFormat(DWORD style) {
  UINT format = DT_WORDBREAK;
  if ((style & kStaticTypeMask) == SS_CENTER) format |= DT_CENTER;
  if ((style & kStaticTypeMask) == SS_RIGHT) format |= DT_RIGHT;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

// The background is filled before the type is looked at, so a text and an icon both start from a
// cleared area. WM_ERASEBKGND clears nothing, which makes this fill necessary. An icon control
// without an icon shows just the background.
void Paint(HWND window, const StaticControl& control) {
  PaintScope paint(window);
  const HDC dc = paint.dc();
  SelectionScope font(dc, ControlFontOrSystem(control.font));
  FillRect(dc, &paint.client(), PrepareControlColors(window, dc, CTLCOLOR_STATIC));
  if (StaticType(window) == SS_ICON) {
    if (control.icon != 0) DrawIcon(dc, 0, 0, control.icon);
    return;
  }
  // The size includes the closing null, so at most 255 characters of the text are drawn.
  char text[256];
  const int length = GetWindowText(window, text, sizeof text);
  const TextTone tone = IsWindowEnabled(window) ? TextTone::Normal : TextTone::Greyed;
  DrawControlText(dc, std::string_view(text, length), paint.client(),
                  TextFormat(GetWindowLong(window, GWL_STYLE)), tone);
}

// A template names an icon by its text: "#100" or a plain number for an id, else a name.
HICON LoadNamedIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr || *name == '\0') return 0;
  const char* digits = name[0] == '#' ? name + 1 : name;
  char* end = nullptr;
  const unsigned long id = std::strtoul(digits, &end, 10);
  // The whole rest must be digits and fit a WORD. "#100" and "100" both give id 100, while "12ab"
  // (stops at 'a'), "70000" (too large) and "#" (no digits) are looked up as names, with any '#'
  // kept.
  if (end != digits && *end == '\0' && id <= 0xFFFF) {
    return LoadIcon(instance, MAKEINTRESOURCE(static_cast<WORD>(id)));
  }
  return LoadIcon(instance, name);
}

// An icon control takes the icon's size, as the icon is drawn unscaled.
void FitToIcon(HWND window) {
  // GetWindowRect gives screen coordinates but MoveWindow places a child in its parent's client
  // area, so the corner is converted. With the parent's client area at (100, 80), a control at
  // (110, 95) stays at (10, 15) and only its size changes.
  RECT rect;
  GetWindowRect(window, &rect);
  POINT origin{rect.left, rect.top};
  ScreenToClient(GetParent(window), &origin);
  MoveWindow(window, origin.x, origin.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
             TRUE);
}

// The old handle goes back to the sender of STM_SETICON and is not destroyed here. The control
// keeps its size, as only WM_CREATE fits it to the icon.
HICON SetIcon(HWND window, StaticControl& control, HICON icon) {
  const HICON previous = control.icon;
  control.icon = icon;
  InvalidateRect(window, nullptr, TRUE);
  return previous;
}

// Runs at WM_NCCREATE, so the record exists before WM_CREATE arrives. An icon that cannot be
// loaded leaves 0 and does not stop the window; only a failed attachment does.
bool Create(HWND window, LPARAM param) {
  auto record = std::make_unique<StaticControl>();
  const CREATESTRUCT* create = CreateStructFromParam(param);
  if (create != nullptr && (create->style & kStaticTypeMask) == SS_ICON) {
    record->icon = LoadNamedIcon(create->hInstance, create->lpszName);
  }
  return AttachControl(window, std::move(record)) != nullptr;
}

LRESULT HandleMessage(HWND window, StaticControl& control, UINT message, WPARAM wParam,
                      LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (StaticType(window) == SS_ICON) FitToIcon(window);
      return 0;
    case WM_PAINT:
      Paint(window, control);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole control
    case WM_SETFONT:
      control.font = wParam;
      // The low word of the long parameter says whether the sender wants a redraw now; otherwise
      // the new font shows at the next painting.
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return control.font;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    // Clicks go through a static to what lies below it.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // Paint reads the text and the enabled state afresh each time, so marking the control for
      // repainting is enough. No erasing is asked for, because Paint fills the background itself.
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case STM_SETICON:
      return SetIcon(window, control, wParam);
    case STM_GETICON:
      return control.icon;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // FALSE here makes the window's creation fail. On success WM_NCCREATE still goes on to the
  // default handling below, and a message that finds no record gets that handling too.
  if (message == WM_NCCREATE && !Create(window, lParam)) return FALSE;
  StaticControl* control = FindControl<StaticControl>(window);
  if (control == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return HandleMessage(window, *control, message, wParam, lParam);
}

}  // namespace win16
