/*
 * Splits the conversion of indexed, uncompressed bits in two: Take matches the colour table at
 * once and keeps the raw bits, and Convert or ConvertPart later decodes them with the matched
 * pixels.
 */
#include "gdi/pending_pixels.h"

#include "gdi/dib_decode.h"
#include "kernel/memory_blocks.h"

namespace win16 {

bool PendingPixels::Defers(const DibFormat& format) {
  return format.bitsPerPixel <= 8 && format.compression == BI_RGB;
}

std::optional<PendingPixels> PendingPixels::Take(const DibFormat& format,
                                                 std::span<const BYTE> bits, DeviceColors& colors) {
  const std::size_t rowBytes = format.RowBytes();
  // Dividing keeps a huge height from overflowing a product: 1000 bytes at 12 a row hold 83 whole
  // rows, so a height of 84 is refused.
  if (bits.size() / rowBytes < static_cast<std::size_t>(format.size.height)) return std::nullopt;
  PendingPixels pending(format, IndexPixels(format, colors));
  // The colour table is matched already; only the bits are read later.
  pending.format_.colorTable = {};
  bits = bits.first(rowBytes * format.size.height);
  if (InEmbeddedFiles(bits)) {
    pending.view_ = bits;
  } else {
    // Bits and Rereadable tell the two cases apart by whether copy_ is empty.
    pending.copy_.assign(bits.begin(), bits.end());
  }
  return pending;
}

void PendingPixels::Convert(Surface& target) const {
  DecodeIndexedBits(format_, Bits(), indexPixels_, target);
  GiveBackEmbeddedPages(view_);
}

void PendingPixels::ConvertPart(Surface& target, const Box& part, POINT source) const {
  DecodeIndexedPart(format_, Bits(), indexPixels_, target, part, source);
  GiveBackEmbeddedPages(view_);
}

}  // namespace win16
