/*
 * Decodes the rows of a DIB into the pixels of a device surface. DecodeDib picks the path: more
 * than 8 bits a pixel are read as colours and then packed or looked up in the inverse map, while 8
 * or fewer first have their colour table turned into 256 ready pixels, through which the rows,
 * plain or run-length encoded, are written. DibCanvas tells the row loops where a row lands and
 * how many columns fit. The plain whole-DIB paths check the length of the bits before writing, so
 * their failure leaves the target untouched.
 */
#include "gdi/dib_decode.h"

#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "core/pixel_lookup.h"
#include "gdi/dib_canvas.h"
#include "gdi/dib_rle.h"

namespace win16 {
namespace {

// Strides are signed: a bottom-up DIB is written with a negative output stride, from its lowest
// landing row upwards.
void CopyRows(const RowBlock& block) {
  for (int row = 0; row < block.rows; ++row) {
    std::memcpy(block.out + row * block.outStride, block.indices + row * block.indexStride,
                block.count);
  }
}

// Rows of colour indices into device pixels, through the kernel that suits the pixel size.
class IndexRowWriter {
 public:
  IndexRowWriter(const std::array<DWORD, 256>& pixels, int bytesPerPixel)
      : bytesPerPixel_(bytesPerPixel), pixels_(pixels) {
    // Write dereferences this table for 4-byte pixels, so the two conditions must stay the same.
    if (bytesPerPixel == 4) dwords_.emplace(pixels);
    for (int i = 0; i < 256; ++i) {
      bytes_[i] = static_cast<BYTE>(pixels[i]);
      // All 256 entries must match their own index, including the fillers past the end of a short
      // colour table.
      identity_ = identity_ && pixels[i] == static_cast<DWORD>(i);
    }
  }

  void Write(const RowBlock& block) const {
    switch (bytesPerPixel_) {
      case 1:
        // A DIB whose table is the realised palette itself, in the same order, needs no lookup.
        if (identity_) return CopyRows(block);
        return LookupBytes(block, bytes_);
      case 4:
        return LookupDwords(block, *dwords_);
      default:
        for (int row = 0; row < block.rows; ++row) {
          const BYTE* indices = block.indices + row * block.indexStride;
          BYTE* out = block.out + row * block.outStride;
          for (std::size_t x = 0; x < block.count; ++x) {
            // Copies just the low three bytes, which are blue, green and red in little-endian
            // memory. A fourth would spill into the next pixel, or past the row's end at the last
            // one.
            std::memcpy(out + 3 * x, &pixels_[indices[x]], 3);
          }
        }
    }
  }

 private:
  int bytesPerPixel_;
  bool identity_ = true;
  std::array<DWORD, 256> pixels_;
  std::array<BYTE, 256> bytes_;
  std::optional<DwordTable> dwords_;
};

// One row of 1- or 4-bit pixels as one index a byte, the leftmost pixel in the high bits.
void UnpackRow(const BYTE* row, int bitsPerPixel, int count, BYTE* indices) {
  int perByte = 8 / bitsPerPixel;
  BYTE mask = static_cast<BYTE>((1 << bitsPerPixel) - 1);
  for (int x = 0; x < count; ++x) {
    // With 4 bits a pixel, x = 0 shifts by 4 and x = 1 by 0. With 1 bit, x = 10 is in byte 1 and
    // shifts by 7 - 2 = 5.
    int shift = (perByte - 1 - x % perByte) * bitsPerPixel;
    indices[x] = (row[x / perByte] >> shift) & mask;
  }
}

bool BitsHoldRows(const DibFormat& format, std::span<const BYTE> bits) {
  // Dividing avoids a product of height and row size that could overflow. A partial row does not
  // count: 100 bytes at 12 a row hold 8 rows.
  return bits.size() / format.RowBytes() >= static_cast<std::size_t>(format.size.height);
}

bool DecodeIndexed(const DibFormat& format, std::span<const BYTE> bits,
                   const std::array<DWORD, 256>& pixels, const DibCanvas& canvas) {
  if (!BitsHoldRows(format, bits)) return false;
  IndexRowWriter writer(pixels, canvas.bytesPerPixel());
  if (format.bitsPerPixel == 8) {
    writer.Write(canvas.Rows(bits.data(), format.RowBytes()));
    return true;
  }
  // Sized to the columns that land, so pixels cut off at the right edge are never unpacked.
  std::vector<BYTE> unpacked(canvas.width());
  for (int row = 0; row < format.size.height; ++row) {
    BYTE* out = canvas.Row(row);
    if (out == nullptr) continue;
    UnpackRow(bits.data() + row * format.RowBytes(), format.bitsPerPixel, canvas.width(),
              unpacked.data());
    writer.Write(RowBlock{unpacked.data(), 0, out, 0, 1, unpacked.size()});
  }
  return true;
}

// A colour component of a 16- or 32-bit pixel, widened to 8 bits by repeating its bits.
class Component {
 public:
  // An empty mask gets shift 0 because countr_zero would give 32, too far to shift a DWORD. The
  // mask's set bits are taken to form one run.
  explicit Component(DWORD mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), bits_(std::popcount(mask)) {}

  BYTE From(DWORD pixel) const {
    // An absent component reads as 0; without this return the widening loop below would never
    // advance.
    if (bits_ == 0) return 0;
    DWORD value = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return static_cast<BYTE>(value >> (bits_ - 8));
    DWORD widened = 0;
    int filled = 0;
    // The 5-bit value 22 is repeated to 22 << 5 | 22 = 726, which fills 10 bits; dropping the
    // lowest 2 gives 181. Full intensity thus widens to 255 and zero stays 0.
    for (; filled < 8; filled += bits_) widened = widened << bits_ | value;
    return static_cast<BYTE>(widened >> (filled - 8));
  }

 private:
  DWORD mask_;
  int shift_;
  int bits_;
};

class TrueColorReader {
 public:
  explicit TrueColorReader(const DibFormat& format)
      : bytesPerPixel_(format.bitsPerPixel / 8),
        red_(format.masks[0]),
        green_(format.masks[1]),
        blue_(format.masks[2]) {}

  Rgb operator()(const BYTE* row, int x) const {
    const BYTE* pixel = row + x * bytesPerPixel_;
    if (bytesPerPixel_ == 3) return {pixel[2], pixel[1], pixel[0]};
    DWORD value = 0;
    // A 2-byte pixel fills only the low half, so the value must start at zero. The copy also works
    // at an address not aligned for a DWORD.
    std::memcpy(&value, pixel, bytesPerPixel_);
    return {red_.From(value), green_.From(value), blue_.From(value)};
  }

 private:
  int bytesPerPixel_;
  Component red_;
  Component green_;
  Component blue_;
};

bool DecodeTrueColor(const DibFormat& format, std::span<const BYTE> bits, DeviceColors& colors,
                     const DibCanvas& canvas) {
  if (!BitsHoldRows(format, bits)) return false;
  TrueColorReader read(format);
  // Fetched once, before the loops. On an indexed screen, colours that differ only in the low
  // three bits of a component get the same pixel.
  const InverseColorMap* inverse = colors.Indexed() ? &colors.Inverse() : nullptr;
  int size = canvas.bytesPerPixel();
  for (int row = 0; row < format.size.height; ++row) {
    BYTE* out = canvas.Row(row);
    if (out == nullptr) continue;
    const BYTE* in = bits.data() + row * format.RowBytes();
    for (int x = 0; x < canvas.width(); ++x) {
      Rgb color = read(in, x);
      DWORD pixel = inverse != nullptr ? (*inverse)[color] : PackTrueColor(color);
      std::memcpy(out + x * size, &pixel, size);
    }
  }
  return true;
}

}  // namespace

std::array<DWORD, 256> IndexPixels(const DibFormat& format, DeviceColors& colors) {
  std::array<DWORD, 256> pixels;
  // Indices past the end of the colour table show as black, so the row writers can look up any
  // byte without a range check.
  pixels.fill(colors.Pixel(Rgb{}));
  const BYTE* entry = format.colorTable.data();
  // Two-byte entries are indices into the context's palette, not colours, so they need no
  // matching.
  if (format.colorEntryBytes == sizeof(WORD)) {
    for (int i = 0; i < format.colorCount; ++i, entry += sizeof(WORD)) {
      WORD index;
      std::memcpy(&index, entry, sizeof index);
      pixels[i] = colors.EntryPixel(index);
    }
    return pixels;
  }
  std::array<Rgb, 256> table;
  for (int i = 0; i < format.colorCount; ++i, entry += format.colorEntryBytes) {
    // Colour tables hold blue first.
    table[i] = Rgb{entry[2], entry[1], entry[0]};
  }
  colors.PixelsOf(std::span(table).first(format.colorCount),
                  std::span(pixels).first(format.colorCount));
  return pixels;
}

bool DecodeIndexedBits(const DibFormat& format, std::span<const BYTE> bits,
                       const std::array<DWORD, 256>& pixels, Surface& target) {
  return DecodeIndexed(format, bits, pixels, DibCanvas(format, target));
}

void DecodeIndexedPart(const DibFormat& format, std::span<const BYTE> bits,
                       const std::array<DWORD, 256>& pixels, Surface& target, const Box& part,
                       POINT source) {
  const auto rowBytes = static_cast<std::ptrdiff_t>(format.RowBytes());
  const bool topDown = format.order == RowOrder::TopDown;
  // `source.y` counts from the top of the image. In a bottom-up DIB of height 10, y = 2 is stored
  // row 7, and the next row down is 6, hence the negative stride below.
  const int firstRow = topDown ? source.y : format.size.height - 1 - source.y;
  const IndexRowWriter writer(pixels, target.bytesPerPixel);
  target.ForEachBand(part.left, part.right, [&](int left, int right) {
    // Each band reads from its own source column: with `part.left` 100 and `source.x` 5, a band
    // starting at 164 begins at column 69. That offset counts bytes, so the bits must be 8 a
    // pixel, and the caller must ensure that they cover the part.
    writer.Write(RowBlock{bits.data() + firstRow * rowBytes + source.x + (left - part.left),
                          topDown ? rowBytes : -rowBytes, target.At(left, part.top), target.pitch,
                          part.Height(), static_cast<std::size_t>(right - left)});
  });
}

SurfaceContents ContentsBeforeDecoding(const DibFormat& format, const DibSize& bitmap) {
  // Run-length data may skip pixels, and a DIB of another size may not cover the bitmap, so those
  // cases start from black instead of showing whatever the memory held.
  bool writesEveryPixel = (format.compression == BI_RGB || format.compression == BI_BITFIELDS) &&
                          format.size.width == bitmap.width && format.size.height == bitmap.height;
  return writesEveryPixel ? SurfaceContents::Undefined : SurfaceContents::Black;
}

bool DecodeDib(const DibFormat& format, std::span<const BYTE> bits, DeviceColors& colors,
               Surface& target) {
  DibCanvas canvas(format, target);
  if (format.bitsPerPixel > 8) return DecodeTrueColor(format, bits, colors, canvas);
  std::array<DWORD, 256> pixels = IndexPixels(format, colors);
  if (format.compression == BI_RGB) return DecodeIndexed(format, bits, pixels, canvas);
  // A size of 0 leaves the whole block to the decoder. A stated size can only shorten the span,
  // since `first` must not be asked for more than it holds.
  if (format.compressedBytes != 0 && format.compressedBytes < bits.size()) {
    bits = bits.first(format.compressedBytes);
  }
  return DecodeRle(format, bits, pixels, canvas);
}

}  // namespace win16
