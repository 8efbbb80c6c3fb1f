/*
 * Fills boxes of the surface with one pixel value, copied or XORed, by running over as many
 * adjoining bytes at once as the band's layout allows.
 */
#include "gdi/pixels.h"

#include <algorithm>

namespace win16 {

namespace {

void FillRun(BYTE* start, int count, int size, DWORD value, PixelOp op) {
  if (op == PixelOp::Xor) {
    BYTE pattern[4];
    std::memcpy(pattern, &value, sizeof pattern);
    for (int byte = 0; byte < count * size; ++byte) start[byte] ^= pattern[byte % size];
    return;
  }
  if (size == 1) {
    std::memset(start, static_cast<BYTE>(value), count);
    return;
  }
  // One pixel, then the filled part doubled until the row is full.
  std::memcpy(start, &value, size);
  int filled = size;
  int total = count * size;
  // Ten pixels of 3 bytes grow 3, 6, 12, 24, then a last chunk of 6 makes 30. A chunk is never
  // longer than the filled part, so memcpy's ranges do not overlap.
  while (filled < total) {
    int chunk = std::min(filled, total - filled);
    std::memcpy(start + filled, start, chunk);
    filled += chunk;
  }
}

}  // namespace

void FillBox(Surface& surface, const Box& box, DWORD value, PixelOp op) {
  const int size = surface.bytesPerPixel;
  surface.ForEachBand(box.left, box.right, [&](int left, int right) {
    if ((right - left) * size == surface.pitch) {
      FillRun(surface.At(left, box.top), (right - left) * box.Height(), size, value, op);
      return;
    }
    for (int y = box.top; y < box.bottom; ++y) {
      FillRun(surface.At(left, y), right - left, size, value, op);
    }
  });
}

}  // namespace win16
