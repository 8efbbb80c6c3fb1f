/*
 * Derives a window's frame and caption geometry from its style bits and uses it for client size,
 * hit testing and drawing. Layout goes through the same few helpers, so the bar that is painted is
 * also the one that answers a hit. The rectangles may be in screen or window coordinates, since
 * the helpers work relative to the rectangle they get. Drawing takes its colours from the window's
 * active look.
 */
#include "user/nonclient.h"

#include <algorithm>

#include "user/control_paint.h"
#include "user/painting.h"
#include "user/param_pointers.h"
#include "user/visible_region.h"
#include "user/window_geometry.h"
#include "win16/windows.h"

namespace win16 {
namespace {

// The horizontal metric serves for all four sides, so a frame is equally thick all round.
int FrameWidth(FrameKind frame) {
  switch (frame) {
    case FrameKind::None:
      return 0;
    case FrameKind::Thin:
      return GetSystemMetrics(SM_CXBORDER);
    case FrameKind::Dialog:
      return GetSystemMetrics(SM_CXDLGFRAME);
    case FrameKind::Thick:
      return GetSystemMetrics(SM_CXFRAME);
  }
  return 0;
}

// The caption bar without the line under it, in the same coordinates as `rect`: the caption's
// height counts that line and the frame's line above it.
RECT CaptionWithin(DWORD style, DWORD exStyle, const RECT& rect) {
  if (!HasCaption(style)) return RECT{};
  RECT inside = Inset(rect, FrameWidth(FrameOf(style, exStyle)));
  // The minimum keeps the bar inside the frame when the window is shorter than its caption.
  inside.bottom = static_cast<SHORT>(
      std::min<int>(inside.bottom, inside.top + GetSystemMetrics(SM_CYCAPTION) - 2 * LookLine()));
  return RectEmpty(inside) ? RECT{} : inside;
}

RECT SystemMenuBox(DWORD style, const RECT& caption) {
  if (!(style & WS_SYSMENU) || RectEmpty(caption)) return RECT{};
  return RECT{
      caption.left, caption.top,
      static_cast<SHORT>(std::min<int>(caption.right, caption.left + GetSystemMetrics(SM_CXSIZE))),
      caption.bottom};
}

void Fill(HDC dc, const RECT& rect, int colorIndex) {
  FillRect(dc, &rect, SystemColorBrush(colorIndex));
}

// A frame `width` pixels wide drawn inward from `rect`: a black line outside and inside, and a
// band of `bandColor` between.
void DrawFrame(HDC dc, const RECT& rect, FrameKind frame, int bandColor) {
  const int width = FrameWidth(frame);
  if (width == 0) return;
  // A frame no wider than one line becomes a single black line with no band. With a width of 4 and
  // a line of 1, the rows from the edge inward are black, two of band, black.
  const int line = std::min(LookLine(), width);
  FrameInward(dc, rect, SystemColorBrush(COLOR_WINDOWFRAME), line);
  if (width == line) return;
  FrameInward(dc, Inset(rect, line), SystemColorBrush(bandColor), width - 2 * line);
  FrameInward(dc, Inset(rect, width - line), SystemColorBrush(COLOR_WINDOWFRAME), line);
}

// The system-menu box: a grey square with a white bar on it, as the platform draws it.
void DrawSystemMenuBox(HDC dc, const RECT& box) {
  const int line = LookLine();
  Fill(dc, box, COLOR_BTNFACE);
  const int middle = (box.top + box.bottom) / 2;
  // The right margin is one line larger to leave room for the shadow. In a box 18 wide with a line
  // of 1, the bar spans 3 to 14 and its shadow ends at 15, so both sides keep 3.
  RECT bar{static_cast<SHORT>(box.left + 3 * line), static_cast<SHORT>(middle - line),
           static_cast<SHORT>(box.right - 4 * line), static_cast<SHORT>(middle + 2 * line)};
  RECT shadow = OffsetRectBy(bar, line, line);
  // Filled before the bar, which covers all of it but the right and bottom edges.
  Fill(dc, shadow, COLOR_BTNSHADOW);
  Fill(dc, bar, COLOR_BTNHIGHLIGHT);
  FrameInward(dc, bar, SystemColorBrush(COLOR_WINDOWFRAME), line);
}

void DrawCaption(HDC dc, const Window& window, const RECT& caption) {
  const bool active = window.activeLook;
  const int lineWidth = LookLine();
  Fill(dc, caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // This line lies just below `caption`, in the strip that DefaultClientRect keeps out of the
  // client area.
  RECT line{caption.left, caption.bottom, caption.right,
            static_cast<SHORT>(caption.bottom + lineWidth)};
  Fill(dc, line, COLOR_WINDOWFRAME);

  RECT text = caption;
  const RECT box = SystemMenuBox(window.style, caption);
  if (!RectEmpty(box)) {
    DrawSystemMenuBox(dc, box);
    RECT divider{box.right, box.top, static_cast<SHORT>(box.right + lineWidth), box.bottom};
    Fill(dc, divider, COLOR_WINDOWFRAME);
    // The title is centred in the space right of the divider, not in the whole bar.
    text.left = static_cast<SHORT>(divider.right);
  }
  HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(dc, window.title.c_str(), static_cast<int>(window.title.size()), &text,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previousFont);
}

}  // namespace

FrameKind FrameOf(DWORD style, DWORD exStyle) {
  // The extended style is tested first and so wins over a thick frame.
  if (exStyle & WS_EX_DLGMODALFRAME) return FrameKind::Dialog;
  if (style & WS_THICKFRAME) return FrameKind::Thick;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this matches a dialog frame without the
  // border bit. A captioned window has both bits and falls through to Thin.
  if ((style & WS_CAPTION) == WS_DLGFRAME) return FrameKind::Dialog;
  if (style & WS_BORDER) return FrameKind::Thin;
  return FrameKind::None;
}

bool HasCaption(DWORD style) {
  // Both bits must be set; a plain non-zero test would also accept a window with only a border.
  return (style & WS_CAPTION) == WS_CAPTION;
}

RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& rect) {
  RECT client = Inset(rect, FrameWidth(FrameOf(style, exStyle)));
  if (HasCaption(style)) {
    // With a caption metric of 20 and a line of 1, the client starts 19 below the frame: 18 for
    // the bar and 1 for the line under it.
    client.top = static_cast<SHORT>(client.top + GetSystemMetrics(SM_CYCAPTION) - LookLine());
  }
  // A window too small for its frame and caption gets an empty client area, not an inverted one.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

RECT CalculateClientRect(HWND window, const RECT& rect) {
  // Starts as the whole rectangle, which remains the answer if the window changes nothing.
  RECT result = rect;
  PointerParam param(&result);
  SendMessage(window, WM_NCCALCSIZE, FALSE, param.value());
  return result;
}

RECT CaptionScreenRect(const Window& window) {
  return CaptionWithin(window.style, window.exStyle, WindowScreenRect(window));
}

LRESULT DefaultHitTest(HWND handle, POINT point) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return HTNOWHERE;
  if (RectContains(ClientScreenRect(*window), point)) return HTCLIENT;
  const RECT caption = CaptionScreenRect(*window);
  // The box lies inside the caption, so it must be tested before it. What is left after both, the
  // frame and the line under the bar, answers HTBORDER.
  if (RectContains(SystemMenuBox(window->style, caption), point)) return HTSYSMENU;
  if (RectContains(caption, point)) return HTCAPTION;
  if (RectContains(WindowScreenRect(*window), point)) return HTBORDER;
  return HTNOWHERE;
}

void PaintNonClient(HWND handle) {
  const Window* window = LookUpWindow(handle);
  // No captioned window is lost here, because the caption bits include WS_BORDER and so give at
  // least a thin frame.
  if (window == nullptr || FrameOf(window->style, window->exStyle) == FrameKind::None) return;
  DisplayDC dc(handle, DrawArea::NonClient);
  if (dc.get() == 0) return;
  // Drawn in window coordinates: the context's origin is the window's top left corner.
  const RECT screen = WindowScreenRect(*window);
  const RECT rect = OffsetRectBy(screen, -screen.left, -screen.top);
  const bool active = window->activeLook;
  const FrameKind frame = FrameOf(window->style, window->exStyle);
  const int band = frame == FrameKind::Thick
                       ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                       : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  DrawFrame(dc.get(), rect, frame, band);
  const RECT caption = CaptionWithin(window->style, window->exStyle, rect);
  if (!RectEmpty(caption)) DrawCaption(dc.get(), *window, caption);
}

}  // namespace win16
