// Filled and framed rectangles and the pattern block transfer.
#include "gdi/draw_target.h"
#include "gdi/lines.h"

namespace win16 {
namespace {

// A box whose corners may come in either order, put the right way round.
Box Normalized(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// The four one-pixel sides of `box`, without drawing a corner twice.
std::array<Box, 4> Sides(const Box& box, int width = 1) {
  // The top and bottom sides keep the corners and the other two are shortened by the width at both
  // ends. A box from 0,0 to 10,6 gives a left side from 0,1 to 1,5. DrawFocusRect relies on this,
  // since XOR on a shared corner would undo itself.
  return {Box{box.left, box.top, box.right, box.top + width},
          Box{box.left, box.bottom - width, box.right, box.bottom},
          Box{box.left, box.top + width, box.left + width, box.bottom - width},
          Box{box.right - width, box.top + width, box.right, box.bottom - width}};
}

// Null stands both for a handle that is no brush and for a brush that is not solid, so callers
// that must fail on the first look the handle up themselves.
const Brush* SolidBrush(HBRUSH handle) {
  const Brush* brush = FindGdiObject<Brush>(handle);
  return brush != nullptr && brush->style == BrushStyle::Solid ? brush : nullptr;
}

}  // namespace

}  // namespace win16

using namespace win16;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr || rect == nullptr || FindGdiObject<Brush>(brush) == nullptr) return 0;
  // A brush of another style paints nothing and still counts as success; 0 is kept for a bad
  // context, rectangle or handle.
  if (const Brush* solid = SolidBrush(brush)) {
    DrawTarget target(*context);
    target.Fill(target.ToDevice(Box::From(*rect)), ColorToDevice(*context, solid->color),
                PixelOp::Copy);
  }
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr || rect == nullptr || FindGdiObject<Brush>(brush) == nullptr) return 0;
  Box box = Box::From(*rect);
  const Brush* solid = SolidBrush(brush);
  if (solid == nullptr || box.Empty()) return 1;
  DrawTarget target(*context);
  DWORD pixel = ColorToDevice(*context, solid->color);
  // The sides are cut in the caller's coordinates and converted one by one, so the frame is one
  // logical unit thick. DrawFocusRect converts the box first and cuts in device pixels.
  for (const Box& side : Sides(box)) target.Fill(target.ToDevice(side), pixel, PixelOp::Copy);
  return 1;
}

void InvertRect(HDC dc, const RECT* rect) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr || rect == nullptr) return;
  DrawTarget target(*context);
  // XOR with the same mask is its own inverse, so a second call with the same rectangle restores
  // the pixels.
  target.Fill(target.ToDevice(Box::From(*rect)), InvertMask(target.surface()), PixelOp::Xor);
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr || rect == nullptr) return;
  Box box = Box::From(*rect);
  if (box.Empty()) return;
  DrawTarget target(*context);
  DWORD mask = InvertMask(target.surface());
  // Every other square of the frame, on a checkerboard fixed to the screen, so that drawing the
  // same rectangle again takes it away; on a scaled display the frame and its squares are as
  // many pixels as the scale.
  const int scale = LookScale();
  for (const Box& side : Sides(target.ToDevice(box), scale)) {
    for (int y = side.top; y < side.bottom; ++y) {
      for (int x = side.left; x < side.right; ++x) {
        // The squares are counted from device coordinate 0 and not from the frame's corner. With a
        // scale of 2, row 0 plots x 0 and 1, skips 2 and 3, and plots 4 and 5.
        if ((x / scale + y / scale) % 2 == 0) target.Plot(x, y, mask, PixelOp::Xor);
      }
    }
  }
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr) return FALSE;
  Box box = Normalized(left, top, right, bottom);
  if (box.Empty()) return TRUE;
  const Pen* pen = FindGdiObject<Pen>(context->pen);
  bool outlined = pen != nullptr && pen->style != PS_NULL;
  DrawTarget target(*context);
  if (const Brush* brush = SolidBrush(context->brush)) {
    // Without a pen the platform filled one pixel less to the right and bottom.
    Box inside = outlined ? Box{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}
                          : Box{box.left, box.top, box.right - 1, box.bottom - 1};
    // For a box from 0 to 10 with a pen, the fill covers pixels 1 to 8 and the outline runs along
    // 0 and 9. Without one, it covers 0 to 8.
    target.Fill(target.ToDevice(inside), ColorToDevice(*context, brush->color), PixelOp::Copy);
  }
  if (outlined) {
    // The right and bottom edges are exclusive, so the outline runs through the last pixels inside
    // them. The first corner is repeated at the end, which lets side and side + 1 close the
    // figure.
    POINT corners[] = {{static_cast<SHORT>(box.left), static_cast<SHORT>(box.top)},
                       {static_cast<SHORT>(box.right - 1), static_cast<SHORT>(box.top)},
                       {static_cast<SHORT>(box.right - 1), static_cast<SHORT>(box.bottom - 1)},
                       {static_cast<SHORT>(box.left), static_cast<SHORT>(box.bottom - 1)},
                       {static_cast<SHORT>(box.left), static_cast<SHORT>(box.top)}};
    for (int side = 0; side < 4; ++side) {
      DrawLine(target, *context, *pen, corners[side], corners[side + 1]);
    }
  }
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr) return FALSE;
  // A negative width or height reaches left or up from the starting point: x 10 with width -4
  // covers 6 to 10.
  Box box = Normalized(x, y, x + width, y + height);
  DrawTarget target(*context);
  Box device = target.ToDevice(box);
  switch (rop) {
    case BLACKNESS:
      target.Fill(device, ColorToDevice(*context, RGB(0, 0, 0)), PixelOp::Copy);
      return TRUE;
    case WHITENESS:
      target.Fill(device, ColorToDevice(*context, RGB(255, 255, 255)), PixelOp::Copy);
      return TRUE;
    case DSTINVERT:
      target.Fill(device, InvertMask(target.surface()), PixelOp::Xor);
      return TRUE;
    case PATCOPY:
    case PATINVERT:
      // Without a solid brush the call succeeds and draws nothing, while an operation not listed
      // here fails.
      if (const Brush* brush = SolidBrush(context->brush)) {
        target.Fill(device, ColorToDevice(*context, brush->color),
                    rop == PATCOPY ? PixelOp::Copy : PixelOp::Xor);
      }
      return TRUE;
    default:
      return FALSE;
  }
}
