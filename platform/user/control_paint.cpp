/*
 * Draws what the dialog controls have in common, taking system colours from brushes made on first
 * use and kept in the shared user state. Painting starts with a scope object that holds the device
 * context, then asks the parent window for colours, then draws the frame and finally the text. The
 * button frame is built from the outside inward, and the rectangle left over is handed back as the
 * place for the text. Line widths are multiples of `LookLine`, so frames and bevels grow together
 * on a scaled display.
 */
#include "user/control_paint.h"

#include <string>

#include "user/rect_region.h"
#include "user/user_state.h"
#include "win16/windows.h"

namespace win16 {
namespace {

void FillRectWithSystemColor(HDC dc, const RECT& rect, int colorIndex) {
  FillRect(dc, &rect, SystemColorBrush(colorIndex));
}

void FillWithSystemColor(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
  // Callers pass plain sums, so on a very small button an edge strip can come out empty or
  // inverted; it is dropped here.
  if (right <= left || bottom <= top) return;
  FillRectWithSystemColor(dc,
                          RECT{static_cast<SHORT>(left), static_cast<SHORT>(top),
                               static_cast<SHORT>(right), static_cast<SHORT>(bottom)},
                          colorIndex);
}

// A black outline `line` pixels wide without its four corner squares.
void DrawRoundedBorder(HDC dc, const RECT& r, int line) {
  FillWithSystemColor(dc, r.left + line, r.top, r.right - line, r.top + line, COLOR_WINDOWFRAME);
  FillWithSystemColor(dc, r.left + line, r.bottom - line, r.right - line, r.bottom,
                      COLOR_WINDOWFRAME);
  FillWithSystemColor(dc, r.left, r.top + line, r.left + line, r.bottom - line, COLOR_WINDOWFRAME);
  FillWithSystemColor(dc, r.right - line, r.top + line, r.right, r.bottom - line,
                      COLOR_WINDOWFRAME);
}

// The bevel is two lines of the look wide.
constexpr int kBevelLines = 2;

// Light from the top left: white along the top and left, dark grey along the bottom and right,
// the two meeting on the diagonals.
void DrawRaisedBevel(HDC dc, const RECT& r, int width) {
  // Each pass draws one ring, a pixel further in. For a 10 by 10 rectangle at 0,0 and k = 0, white
  // covers x 0 to 8 of the top row and the whole left column; grey covers x 1 to 9 of the bottom
  // row and the whole right column.
  for (int k = 0; k < width; ++k) {
    FillWithSystemColor(dc, r.left + k, r.top + k, r.right - k - 1, r.top + k + 1,
                        COLOR_BTNHIGHLIGHT);
    FillWithSystemColor(dc, r.left + k, r.top + k, r.left + k + 1, r.bottom - k,
                        COLOR_BTNHIGHLIGHT);
    FillWithSystemColor(dc, r.left + k + 1, r.bottom - k - 1, r.right - k, r.bottom - k,
                        COLOR_BTNSHADOW);
    FillWithSystemColor(dc, r.right - k - 1, r.top + k, r.right - k, r.bottom - k, COLOR_BTNSHADOW);
  }
}

}  // namespace

int LookLine() {
  return GetSystemMetrics(SM_CXBORDER);
}

void FrameInward(HDC dc, const RECT& rect, HBRUSH brush, int width) {
  for (int k = 0; k < width; ++k) {
    const RECT ring = Inset(rect, k);
    FrameRect(dc, &ring, brush);
  }
}

RECT Inset(const RECT& rect, int by) {
  return RECT{static_cast<SHORT>(rect.left + by), static_cast<SHORT>(rect.top + by),
              static_cast<SHORT>(rect.right - by), static_cast<SHORT>(rect.bottom - by)};
}

HBRUSH SystemColorBrush(int colorIndex) {
  // A reference, so the new brush is stored in the shared table; 0 marks one not made yet. Callers
  // must not delete the brush, since later calls return the same handle.
  HBRUSH& brush = User().systemColorBrushes.at(colorIndex);
  if (brush == 0) brush = CreateSolidBrush(GetSysColor(colorIndex));
  return brush;
}

HBRUSH DefaultControlColors(HDC dc, WORD /*kind*/) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return SystemColorBrush(COLOR_WINDOW);
}

HBRUSH PrepareControlColors(HWND control, HDC dc, WORD kind) {
  const HWND parent = GetParent(control);
  const auto answer =
      parent == 0 ? 0 : SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, kind));
  // On a 0 answer the defaults replace any text and background colours the parent set in `dc`.
  if (answer != 0) return static_cast<HBRUSH>(answer);
  return DefaultControlColors(dc, kind);
}

PaintScope::PaintScope(HWND window) : window_(window) {
  BeginPaint(window, &paint_);
  GetClientRect(window, &client_);
}

PaintScope::~PaintScope() {
  EndPaint(window_, &paint_);
}

WindowFontDC::WindowFontDC(HWND window, HFONT font)
    : window_(window),
      dc_(GetDC(window)),
      previousFont_(dc_ != 0 ? SelectObject(dc_, ControlFontOrSystem(font)) : 0) {}

WindowFontDC::~WindowFontDC() {
  if (dc_ == 0) return;
  // The old font goes back before the context is released, so the control's font is not left
  // selected in it.
  if (previousFont_ != 0) SelectObject(dc_, previousFont_);
  ReleaseDC(window_, dc_);
}

RECT DrawPushButton(HDC dc, const RECT& rect, ButtonFrame frame, ButtonPress press,
                    HBRUSH background) {
  // With a line of 1, a 60 by 20 plain button at 0,0 has its face at 1,1,59,19 and its text in
  // 3,3,57,17, or in 4,4,58,18 while held down.
  const int line = LookLine();
  const int bevel = kBevelLines * line;
  // This must come first: the border skips the corner squares, which keep this background.
  FillRect(dc, &rect, background);
  DrawRoundedBorder(dc, rect, line);
  RECT inner = Inset(rect, line);
  if (frame == ButtonFrame::Default) {
    FrameInward(dc, inner, SystemColorBrush(COLOR_WINDOWFRAME), line);
    inner = Inset(inner, line);
  }
  FillRectWithSystemColor(dc, inner, COLOR_BTNFACE);
  if (press == ButtonPress::Up) {
    DrawRaisedBevel(dc, inner, bevel);
    return Inset(inner, bevel);
  }
  FillWithSystemColor(dc, inner.left, inner.top, inner.right, inner.top + line, COLOR_BTNSHADOW);
  FillWithSystemColor(dc, inner.left, inner.top, inner.left + line, inner.bottom, COLOR_BTNSHADOW);
  // The face seems to sink: its text moves down and right by a line.
  return OffsetRectBy(Inset(inner, bevel), line, line);
}

RECT DrawControlText(HDC dc, std::string_view text, const RECT& rect, UINT format, TextTone tone) {
  const std::string copy(text);
  RECT bounds = rect;
  // This pass only measures, changing `bounds`; the position is then worked out from `format`. In
  // a rectangle 100 wide, text 40 wide starts at 30 when centred and at 60 when right-aligned.
  DrawText(dc, copy.c_str(), static_cast<int>(copy.size()), &bounds, format | DT_CALCRECT);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  int left = rect.left;
  if (format & DT_CENTER) left = rect.left + (rect.right - rect.left - width) / 2;
  if (format & DT_RIGHT) left = rect.right - width;
  int top = rect.top;
  // `DrawText` centres vertically only for a single line, so the returned rectangle follows the
  // same condition. Text taller than `rect` gives a top above it, which is why a caller may have
  // to clamp the result.
  if ((format & DT_VCENTER) && (format & DT_SINGLELINE)) {
    top = rect.top + (rect.bottom - rect.top - height) / 2;
  }
  const COLORREF previousColor =
      tone == TextTone::Greyed ? SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT)) : 0;
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  RECT drawn = rect;
  DrawText(dc, copy.c_str(), static_cast<int>(copy.size()), &drawn, format);
  SetBkMode(dc, previousMode);
  if (tone == TextTone::Greyed) SetTextColor(dc, previousColor);
  return RECT{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(left + width),
              static_cast<SHORT>(top + height)};
}

HFONT ControlFontOrSystem(HFONT font) {
  return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

}  // namespace win16
