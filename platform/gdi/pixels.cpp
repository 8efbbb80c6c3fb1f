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
  while (filled < total) {
    int chunk = std::min(filled, total - filled);
    std::memcpy(start + filled, start, chunk);
    filled += chunk;
  }
}

}  // namespace

void FillRow(Surface& surface, int x, int y, int count, DWORD value, PixelOp op) {
  surface.ForEachBand(x, x + count, [&](int left, int right) {
    FillRun(surface.At(left, y), right - left, surface.bytesPerPixel, value, op);
  });
}

}  // namespace win16
