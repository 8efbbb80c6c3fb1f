// Block transfers between contexts: memory to screen, screen to memory, and within either.
#include <algorithm>
#include <cstring>
#include <optional>

#include "gdi/draw_target.h"

namespace win16 {
namespace {

// Each row a run at a time, a run lying in one band of both surfaces.
void CopyRows(Surface& destination, const Box& part, const Surface& source, int sourceX,
              int sourceY) {
  const int size = destination.bytesPerPixel;
  for (int row = 0; row < part.Height(); ++row) {
    for (int x = part.left, from = sourceX; x < part.right;) {
      const int run = std::min({part.right - x, destination.RunAt(x), source.RunAt(from)});
      std::memcpy(destination.At(x, part.top + row), source.At(from, sourceY + row),
                  static_cast<std::size_t>(run) * size);
      x += run;
      from += run;
    }
  }
}

// SRCCOPY alone reads a source; BitBlt passes every other code to PatBlt before looking at the
// source handle.
bool UsesSource(DWORD rop) {
  return rop == SRCCOPY;
}

// The pixels of `box` copied out of `surface`, for a copy whose source and destination overlap.
Surface CopyOut(const Surface& surface, const Box& box) {
  Surface copy(box.Width(), box.Height(), surface.bitsPerPixel);
  CopyRows(copy, Box{0, 0, box.Width(), box.Height()}, surface, box.left, box.top);
  return copy;
}

}  // namespace

}  // namespace win16

using namespace win16;

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  if (!UsesSource(rop)) return PatBlt(destination, x, y, width, height, rop);
  const DeviceContext* to = FindDrawableDC(destination);
  const DeviceContext* from = FindDC(source);
  if (to == nullptr || from == nullptr) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;

  DrawTarget target(*to);
  if (TargetBitsPerPixel(*from) != target.surface().bitsPerPixel) return FALSE;
  // A picture not yet converted is converted straight into the destination.
  const Bitmap* fromBits = BitmapCopyingFromBits(*from);
  const Surface* sourcePixels = fromBits != nullptr ? nullptr : &SourceSurface(*from);
  const Box sourceBounds = fromBits != nullptr
                               ? Box{0, 0, fromBits->width(), fromBits->height()}
                               : Box{0, 0, sourcePixels->width, sourcePixels->height};

  // Only what lies inside the source surface is copied; the destination's clip does the rest.
  POINT sourceOrigin = from->kind == DcKind::Display ? from->region.origin : POINT{0, 0};
  Box wanted = Box::Sized(sourceX + sourceOrigin.x, sourceY + sourceOrigin.y, width, height);
  Box available = wanted.Intersect(sourceBounds);
  if (available.Empty()) return TRUE;
  int shiftX = target.DeviceX(x) - wanted.left;
  int shiftY = target.DeviceY(y) - wanted.top;
  Box landing = available.Offset(shiftX, shiftY);

  if (fromBits != nullptr) {
    for (const Box& clip : target.clip()) {
      Box part = landing.Intersect(clip);
      if (part.Empty()) continue;
      fromBits->CopyPart(
          target.surface(), part,
          POINT{static_cast<SHORT>(part.left - shiftX), static_cast<SHORT>(part.top - shiftY)});
      target.MarkChanged(part);
    }
    return TRUE;
  }

  std::optional<Surface> overlapCopy;
  if (sourcePixels == &target.surface()) overlapCopy = CopyOut(*sourcePixels, available);
  const Surface& pixels = overlapCopy ? *overlapCopy : *sourcePixels;
  int pixelsLeft = overlapCopy ? available.left : 0;
  int pixelsTop = overlapCopy ? available.top : 0;

  for (const Box& clip : target.clip()) {
    Box part = landing.Intersect(clip);
    if (part.Empty()) continue;
    CopyRows(target.surface(), part, pixels, part.left - shiftX - pixelsLeft,
             part.top - shiftY - pixelsTop);
    target.MarkChanged(part);
  }
  return TRUE;
}
