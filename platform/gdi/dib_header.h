// Reading the header and colour table of a device-independent bitmap, every read checked
// against the memory that holds it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "win16/gdi.h"

namespace win16 {

enum class DibHeaderKind : BYTE { Core, Info };
enum class RowOrder : BYTE { BottomUp, TopDown };

// The largest width and height a device bitmap can describe (BITMAP holds them in 16 bits).
constexpr int kMaxDibSide = 0x7FFF;

struct DibSize {
  int width = 0;
  int height = 0;  // rows, always positive
};

struct DibFormat {
  DibHeaderKind kind = DibHeaderKind::Info;
  DibSize size;
  RowOrder order = RowOrder::BottomUp;
  int bitsPerPixel = 0;        // 1, 4, 8, 16, 24 or 32
  DWORD compression = BI_RGB;  // BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS
  // The colour table entries that pixel values can name (bit counts up to 8 only).
  std::span<const BYTE> colorTable;
  int colorCount = 0;
  int colorEntryBytes = 0;  // 3 after a core header, 4 after an info header, 2 for palette indices
  // Where red, green and blue lie in a 16- or 32-bit pixel.
  std::array<DWORD, 3> masks{};
  // The compressed data's length as the header gives it; 0 when it does not say.
  DWORD compressedBytes = 0;

  // Bytes per row of uncompressed bits, padded to whole 32-bit words.
  std::size_t RowBytes() const {
    return (static_cast<std::size_t>(size.width) * bitsPerPixel + 31) / 32 * 4;
  }
};

// The size a header asks for. `header` runs from the header's first byte to the end of the
// memory that holds it. nullopt for a header size other than 12 or at least 40, a header
// running past its memory, or a width or height of 0 or beyond kMaxDibSide.
std::optional<DibSize> ReadDibSize(std::span<const BYTE> header);

// The whole description of the bits: header, bit count, compression, masks and colour table
// (entries of RGB colours for DIB_RGB_COLORS, of 16-bit palette indices for DIB_PAL_COLORS).
// nullopt for anything ReadDibSize refuses, an unknown bit count, usage or compression, a
// compression that does not suit the bit count (or top-down rows), masks that overlap or are
// not contiguous, or a colour table running past the memory.
std::optional<DibFormat> ReadDibFormat(std::span<const BYTE> info, UINT usage);

}  // namespace win16
