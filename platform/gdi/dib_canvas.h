// Where the rows of a DIB land in a device bitmap: rows in the bitmap run top first, a DIB's
// bottom first unless its height was negative. A DIB larger than the bitmap is cut at the
// bitmap's right and bottom edges.
#pragma once

#include <algorithm>

#include "core/pixel_lookup.h"
#include "core/surface.h"
#include "gdi/dib_header.h"

namespace win16 {

class DibCanvas {
 public:
  DibCanvas(const DibFormat& format, Surface& target)
      : format_(format), target_(target), width_(std::min(format.size.width, target.width)) {}

  // The first byte of DIB row `row` (counted in the DIB's own order) in the bitmap, or null
  // when the row falls outside it.
  BYTE* Row(int row) const {
    int y = format_.order == RowOrder::TopDown ? row : format_.size.height - 1 - row;
    return y < target_.height ? target_.Row(y) : nullptr;
  }
  // Every row of the DIB that lands in the bitmap, its bits `rowBytes` apart from `bits` on.
  RowBlock Rows(const BYTE* bits, std::size_t rowBytes) const {
    int landing = std::min(format_.size.height, target_.height);
    int first = format_.order == RowOrder::TopDown ? 0 : format_.size.height - landing;
    auto stride = static_cast<std::ptrdiff_t>(rowBytes);
    std::ptrdiff_t outStride = format_.order == RowOrder::TopDown ? target_.pitch : -target_.pitch;
    return RowBlock{bits + first * stride,           stride, Row(first), outStride, landing,
                    static_cast<std::size_t>(width_)};
  }
  // Columns of the DIB that land in the bitmap.
  int width() const { return width_; }
  int bytesPerPixel() const { return target_.bytesPerPixel; }

 private:
  const DibFormat& format_;
  Surface& target_;
  int width_;
};

}  // namespace win16
