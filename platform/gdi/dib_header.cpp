/*
 * Parses a DIB's header into a DibSize or a DibFormat, refusing bad input with nullopt. ReadFields
 * brings both header layouts to one widened form, and CheckedSize bounds the dimensions; both
 * public functions start with these steps, so they agree on the size. ReadDibFormat then checks
 * bit count, compression and usage before it locates masks or a colour table. The resulting
 * colorTable is a view into the caller's memory, which must outlive the format.
 */
#include "gdi/dib_header.h"

#include <bit>
#include <cstring>

namespace win16 {
namespace {

constexpr DWORD kCoreHeaderBytes = sizeof(BITMAPCOREHEADER);
constexpr DWORD kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr std::size_t kMaskBytes = 3 * sizeof(DWORD);

// Copies the value out, so `offset` need not be aligned. The caller must already have checked that
// the bytes are there.
template <class T>
T ReadAt(std::span<const BYTE> bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The fields of either header kind, widened.
struct HeaderFields {
  DibHeaderKind kind;
  // As the header states it; the colour table starts at this offset.
  DWORD headerBytes;
  long long width;
  long long height;  // negative for top-down rows
  int bitsPerPixel;
  DWORD compression;
  // 0 means a full table for the bit count.
  DWORD colorsUsed;
  DWORD imageBytes;
};

std::optional<HeaderFields> ReadFields(std::span<const BYTE> header) {
  if (header.size() < sizeof(DWORD)) return std::nullopt;
  DWORD headerBytes = ReadAt<DWORD>(header, 0);
  if (headerBytes != kCoreHeaderBytes && headerBytes < kInfoHeaderBytes) return std::nullopt;
  // ReadDibFormat later subtracts headerBytes from the same size and relies on this check to keep
  // that from wrapping.
  if (header.size() < headerBytes) return std::nullopt;
  if (headerBytes == kCoreHeaderBytes) {
    auto core = ReadAt<BITMAPCOREHEADER>(header, 0);
    // A core header has no fields for compression, colours used or image size, so it counts as
    // uncompressed with a full table.
    return HeaderFields{DibHeaderKind::Core,
                        headerBytes,
                        core.bcWidth,
                        core.bcHeight,
                        core.bcBitCount,
                        BI_RGB,
                        0,
                        0};
  }
  auto info = ReadAt<BITMAPINFOHEADER>(header, 0);
  return HeaderFields{DibHeaderKind::Info, headerBytes,        info.biWidth,   info.biHeight,
                      info.biBitCount,     info.biCompression, info.biClrUsed, info.biSizeImage};
}

std::optional<DibSize> CheckedSize(const HeaderFields& fields) {
  // Negating in 64 bits cannot overflow: a height of -2147483648 becomes 2147483648 and is then
  // refused as too large.
  long long rows = fields.height < 0 ? -fields.height : fields.height;
  if (fields.width < 1 || fields.width > kMaxDibSide || rows < 1 || rows > kMaxDibSide) {
    return std::nullopt;
  }
  return DibSize{static_cast<int>(fields.width), static_cast<int>(rows)};
}

bool KnownBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool CompressionSuits(const HeaderFields& fields) {
  bool topDown = fields.height < 0;
  switch (fields.compression) {
    case BI_RGB:
      return true;
    case BI_RLE8:
      // Run-length data is decoded with rows counted from the bottom, so top-down rows are
      // refused.
      return fields.bitsPerPixel == 8 && !topDown;
    case BI_RLE4:
      return fields.bitsPerPixel == 4 && !topDown;
    case BI_BITFIELDS:
      return fields.bitsPerPixel == 16 || fields.bitsPerPixel == 32;
    default:
      return false;
  }
}

bool Contiguous(DWORD mask) {
  // Returns early because a zero mask would make the shift below 32 bits, which is undefined.
  if (mask == 0) return true;
  DWORD shifted = mask >> std::countr_zero(mask);
  // A run of ones plus one shares no bit with itself. 0x03E0 shifts to 0x1F, and 0x1F & 0x20 is 0;
  // 0x0500 shifts to 5, and 5 & 6 is 4, so it is refused.
  return (shifted & (shifted + 1)) == 0;
}

bool MasksUsable(const std::array<DWORD, 3>& masks, int bitsPerPixel) {
  // 32 bits get their own case because shifting a DWORD by 32 is undefined.
  DWORD pixelBits = bitsPerPixel == 32 ? 0xFFFFFFFF : (DWORD{1} << bitsPerPixel) - 1;
  DWORD seen = 0;
  for (DWORD mask : masks) {
    // A zero mask passes all three tests, and its component then decodes as 0.
    if (!Contiguous(mask) || (mask & ~pixelBits) != 0 || (mask & seen) != 0) return false;
    seen |= mask;
  }
  return true;
}

std::array<DWORD, 3> PlainMasks(int bitsPerPixel) {
  // Five bits a colour, with the top bit unused.
  if (bitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

}  // namespace

std::optional<DibSize> ReadDibSize(std::span<const BYTE> header) {
  std::optional<HeaderFields> fields = ReadFields(header);
  if (!fields) return std::nullopt;
  return CheckedSize(*fields);
}

std::optional<DibFormat> ReadDibFormat(std::span<const BYTE> info, UINT usage) {
  std::optional<HeaderFields> fields = ReadFields(info);
  if (!fields) return std::nullopt;
  std::optional<DibSize> size = CheckedSize(*fields);
  if (!size || !KnownBitCount(fields->bitsPerPixel) || !CompressionSuits(*fields)) {
    return std::nullopt;
  }
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return std::nullopt;

  DibFormat format;
  format.kind = fields->kind;
  format.size = *size;
  format.order = fields->height < 0 ? RowOrder::TopDown : RowOrder::BottomUp;
  format.bitsPerPixel = fields->bitsPerPixel;
  format.compression = fields->compression;
  format.compressedBytes = fields->compression == BI_RGB ? 0 : fields->imageBytes;

  // These formats return without a colour table, even if the header declares colours.
  if (format.bitsPerPixel > 8) {
    format.masks = PlainMasks(format.bitsPerPixel);
    if (format.compression == BI_BITFIELDS) {
      // The masks follow the 40-byte layout, inside a longer header or just after a short one.
      if (info.size() < kInfoHeaderBytes + kMaskBytes) return std::nullopt;
      // Replaces the plain masks; the size check above guarantees all 52 bytes.
      for (std::size_t i = 0; i < format.masks.size(); ++i) {
        format.masks[i] = ReadAt<DWORD>(info, kInfoHeaderBytes + i * sizeof(DWORD));
      }
      if (!MasksUsable(format.masks, format.bitsPerPixel)) return std::nullopt;
    }
    return format;
  }

  DWORD fullTable = DWORD{1} << format.bitsPerPixel;
  // Caps the count at what pixel values can name: a 4-bit DIB that declares 20 colours gets 16,
  // one that declares 10 gets 10, and 0 gives 16.
  DWORD count = fields->colorsUsed != 0 ? std::min(fields->colorsUsed, fullTable) : fullTable;
  format.colorCount = static_cast<int>(count);
  if (usage == DIB_PAL_COLORS) {
    format.colorEntryBytes = sizeof(WORD);
  } else {
    format.colorEntryBytes =
        format.kind == DibHeaderKind::Core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
  }
  std::size_t tableBytes = static_cast<std::size_t>(count) * format.colorEntryBytes;
  if (info.size() - fields->headerBytes < tableBytes) return std::nullopt;
  format.colorTable = info.subspan(fields->headerBytes, tableBytes);
  return format;
}

}  // namespace win16
