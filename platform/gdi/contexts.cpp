// Device contexts: memory contexts, the display contexts USER opens for its windows, and what
// the device can do.
#include "gdi/gdi_state.h"

namespace win16 {
namespace {

// A VGA display's logical inch; on a scaled display it holds as many more pixels as the scale.
constexpr int kLogicalPixelsPerInch = 96;

// Replaces whatever brush, pen, font and palette the caller set with the stock ones, so both kinds
// of context start alike. The handle table takes ownership of the context.
HDC AddContext(DeviceContext context) {
  const GdiState& gdi = Gdi();
  context.brush = gdi.stock[WHITE_BRUSH];
  context.pen = gdi.stock[BLACK_PEN];
  context.font = gdi.stock[SYSTEM_FONT];
  context.palette = gdi.stock[DEFAULT_PALETTE];
  return Gdi().contexts.Add(std::make_unique<DeviceContext>(std::move(context)));
}

}  // namespace

// A simulated failure returns 0 before anything is added, so there is nothing to undo.
HDC OpenDisplayDC(HWND window, DisplayRegion region) {
  if (Ctx().faults.Hit(Fault::GetDC)) return 0;
  DeviceContext context;
  context.kind = DcKind::Display;
  context.window = window;
  context.region = std::move(region);
  return AddContext(std::move(context));
}

HWND DisplayDCWindow(HDC dc) {
  const DeviceContext* context = FindDC(dc);
  return context != nullptr && context->kind == DcKind::Display ? context->window : 0;
}

// A memory context or an unknown handle is left alone, just as DeleteDC refuses display contexts.
void CloseDisplayDC(HDC dc) {
  const DeviceContext* context = FindDC(dc);
  if (context != nullptr && context->kind == DcKind::Display) Gdi().contexts.Remove(dc);
}

}  // namespace win16

using namespace win16;

HDC CreateCompatibleDC(HDC dc) {
  // Zero is accepted, but any other handle must be a live context. Nothing is taken from it: the
  // new context is the same whichever one was passed.
  if (dc != 0 && FindDC(dc) == nullptr) return 0;
  if (Ctx().faults.Hit(Fault::CreateCompatibleDC)) return 0;
  DeviceContext context;
  context.kind = DcKind::Memory;
  // Every new memory context starts on this one shared bitmap.
  context.bitmap = Gdi().defaultBitmap;
  return AddContext(std::move(context));
}

BOOL DeleteDC(HDC dc) {
  const DeviceContext* context = FindDC(dc);
  // Display contexts go back through ReleaseDC or EndPaint.
  if (context == nullptr || context->kind != DcKind::Memory) return FALSE;
  const HBITMAP bitmap = context->bitmap;
  Gdi().contexts.Remove(dc);
  LeaveContext(bitmap);
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  if (FindDC(dc) == nullptr) return 0;
  const Surface& screen = Ctx().host->Screen();
  bool palettized = screen.bitsPerPixel == 8;
  switch (index) {
    case HORZRES:
      return screen.width;
    case VERTRES:
      return screen.height;
    case BITSPIXEL:
      return screen.bitsPerPixel;
    case PLANES:
      return 1;
    case NUMCOLORS:
      if (screen.bitsPerPixel == 4) return 16;
      return palettized ? 20 : -1;
    case SIZEPALETTE:
      if (screen.bitsPerPixel == 4) return 16;
      return palettized ? 256 : 0;
    case NUMRESERVED:
      return palettized ? 20 : 0;
    case RASTERCAPS:
      return RC_BITBLT | (palettized ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kLogicalPixelsPerInch * LookScale();
    default:
      return 0;
  }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (FindDC(dc) == nullptr || width < 0 || height < 0) return 0;
  // An empty size gives the smallest bitmap there is rather than none.
  if (width == 0 || height == 0) width = height = 1;
  return NewDeviceBitmap(width, height);
}
