// The pixels of a device bitmap made from indexed, uncompressed DIB bits, kept unconverted
// until the bitmap is selected into a context, which every use of its pixels needs. Once each
// colour index's device pixel is known, converting needs nothing of the context it was made in, so
// it can wait: a picture converted only when shown costs nothing before, and a bitmap never shown
// is never converted at all. Bits in the embedded files can be converted again at each selection,
// so a picture shown now and then holds no memory in between.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/surface.h"
#include "gdi/box.h"
#include "gdi/dib_colors.h"
#include "gdi/dib_header.h"

namespace win16 {

class PendingPixels {
 public:
  // Whether bits of this format convert later: indexed and uncompressed.
  static bool Defers(const DibFormat& format);

  // The bits are those of `bits` that the image covers. Bits in the program's embedded files
  // are kept where they lie; any others are copied, since their memory is the caller's to
  // change or free. nullopt when the bits run past their memory.
  static std::optional<PendingPixels> Take(const DibFormat& format, std::span<const BYTE> bits,
                                           DeviceColors& colors);

  // Converts the bits into `target`, a bitmap made as ContentsBeforeDecoding asks. Bits in the
  // embedded files are given back to the program's file afterwards.
  void Convert(Surface& target) const;
  // Whether the bits stay readable at no cost of memory (in the embedded files), so that the
  // pixels made from them may be dropped and made again.
  bool Rereadable() const { return copy_.empty(); }
  // Whether a part of a bitmap of this size converts straight into another surface: 8-bit bits
  // of the bitmap's own size.
  bool ConvertsParts(int width, int height) const {
    return format_.bitsPerPixel == 8 && format_.size.width == width &&
           format_.size.height == height;
  }
  // Converts the part of the bitmap from `source` on straight into `part` of `target`, as
  // ConvertsParts allows; bits in the embedded files are given back afterwards.
  void ConvertPart(Surface& target, const Box& part, POINT source) const;

 private:
  PendingPixels(const DibFormat& format, std::array<DWORD, 256> indexPixels)
      : format_(format), indexPixels_(indexPixels) {}

  std::span<const BYTE> Bits() const { return copy_.empty() ? view_ : std::span(copy_); }

  DibFormat format_;
  std::array<DWORD, 256> indexPixels_;
  std::span<const BYTE> view_;  // bits in the embedded files, where they lie
  std::vector<BYTE> copy_;      // any other bits
};

}  // namespace win16
