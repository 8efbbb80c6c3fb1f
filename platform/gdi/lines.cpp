// Pens, lines and single pixels.
#include "gdi/lines.h"

#include <cstdlib>

namespace win16 {
namespace {

// A solid pen wider than one pixel (its width mapped like x) draws a square of its width around
// each point of the line.
void PlotWide(DrawTarget& target, int x, int y, int width, DWORD pixel) {
  // An odd width is centred on the point and an even one leans left and up: width 3 covers x - 1
  // to x + 1, width 4 covers x - 2 to x + 1.
  int first = -(width / 2);
  target.Fill({x + first, y + first, x + first + width, y + first + width}, pixel, PixelOp::Copy);
}

}  // namespace

// Steps in device pixels, with `error` tracking the drift from the true line. From (0, 0) to (4,
// 2), dx is 4, dy is -2 and error starts at 2; the points drawn are (0, 0), (1, 1), (2, 1) and (3,
// 2). Equal ends draw nothing.
void DrawLine(DrawTarget& target, const DeviceContext& dc, const Pen& pen, POINT from, POINT to) {
  if (pen.style == PS_NULL) return;
  DWORD ink = ColorToDevice(dc, pen.color);
  DWORD gap = ColorToDevice(dc, dc.backgroundColor);
  bool fillGaps = dc.backgroundMode == OPAQUE;
  int x = target.DeviceX(from.x);
  int y = target.DeviceY(from.y);
  int endX = target.DeviceX(to.x);
  int endY = target.DeviceY(to.y);
  int dx = std::abs(endX - x);
  int dy = -std::abs(endY - y);
  int stepX = x < endX ? 1 : -1;
  int stepY = y < endY ? 1 : -1;
  int error = dx + dy;
  const int width = target.mapping().Width(pen.width);
  for (int index = 0; x != endX || y != endY; ++index) {
    bool dot = pen.style != PS_DOT || index % 2 == 0;
    // Tested before the dots, so a dotted pen wider than one pixel draws an unbroken line.
    if (width > 1) {
      PlotWide(target, x, y, width, ink);
    } else if (dot) {
      target.Plot(x, y, ink, PixelOp::Copy);
    } else if (fillGaps) {
      target.Plot(x, y, gap, PixelOp::Copy);
    }
    // Both tests use the value from before either correction, which lets one pass move diagonally.
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

}  // namespace win16

using namespace win16;

// The position stays in logical units, cut to 16 bits, so 40000 becomes -25536. The old one is
// returned with x in the low word: (5, 2) gives 0x00020005. A result of 0 means either a bad
// context or an old position of (0, 0).
DWORD MoveTo(HDC dc, int x, int y) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr) return 0;
  POINT previous = context->penPosition;
  context->penPosition = {static_cast<SHORT>(x), static_cast<SHORT>(y)};
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = FindDrawableDC(dc);
  if (context == nullptr) return FALSE;
  POINT to{static_cast<SHORT>(x), static_cast<SHORT>(y)};
  if (const Pen* pen = FindGdiObject<Pen>(context->pen)) {
    DrawTarget target(*context);
    DrawLine(target, *context, *pen, context->penPosition, to);
  }
  // The position moves even when no pen is found. Since the end point is not drawn, the next
  // LineTo starts by drawing it.
  context->penPosition = to;
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  const DeviceContext* context = FindDrawableDC(dc);
  if (context == nullptr) return CLR_INVALID;
  DrawTarget target(*context);
  int deviceX = target.DeviceX(x);
  int deviceY = target.DeviceY(y);
  if (!target.Visible(deviceX, deviceY)) return CLR_INVALID;
  DWORD pixel = ColorToDevice(*context, color);
  target.Plot(deviceX, deviceY, pixel, PixelOp::Copy);
  // Answers the colour the stored pixel shows, which can differ from the one asked for when the
  // format has to approximate it.
  return DeviceToColor(target.surface(), pixel);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  const DeviceContext* context = FindDrawableDC(dc);
  if (context == nullptr) return CLR_INVALID;
  DrawTarget target(*context);
  int deviceX = target.DeviceX(x);
  int deviceY = target.DeviceY(y);
  // Checked before the read, so a point that is not visible never reaches ReadPixel.
  if (!target.Visible(deviceX, deviceY)) return CLR_INVALID;
  return DeviceToColor(target.surface(), ReadPixel(target.surface(), deviceX, deviceY));
}
