/*
 * Checks the headers and the length of the file first, and only then copies the colour table and
 * the rows. U32 and U16 check no bounds themselves; they rely on ReadIndexedBmp having made sure
 * that both headers are there.
 */
#include "indexed_bmp.h"

#include <cstring>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;

uint32_t U32(std::span<const uint8_t> bytes, std::size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

uint16_t U16(std::span<const uint8_t> bytes, std::size_t at) {
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::optional<IndexedBmp> ReadIndexedBmp(std::span<const uint8_t> file) {
  if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M') {
    return std::nullopt;
  }
  // Offsets below count from the info header.
  std::span<const uint8_t> dib = file.subspan(kFileHeaderBytes);
  int32_t width = int32_t(U32(dib, 4));
  int32_t height = int32_t(U32(dib, 8));
  // A count of zero stands for the full 256 colours.
  uint32_t colours = U32(dib, 32) == 0 ? 256 : U32(dib, 32);
  if (U32(dib, 0) != kInfoHeaderBytes || U16(dib, 14) != 8 || U32(dib, 16) != 0 || width < 1 ||
      width > 0x7FFF || height < 1 || height > 0x7FFF || colours > 256) {
    return std::nullopt;
  }
  // Rows are padded to a multiple of four bytes: width 5 takes 8.
  std::size_t rowBytes = (std::size_t(width) + 3) & ~std::size_t(3);
  std::size_t bitsAt = kInfoHeaderBytes + colours * 4;
  if (dib.size() < bitsAt + rowBytes * std::size_t(height)) return std::nullopt;
  IndexedBmp bmp;
  // Entries are stored blue, green, red and a spare byte.
  for (uint32_t i = 0; i < colours; ++i) {
    bmp.table[i] = {dib[kInfoHeaderBytes + i * 4 + 2], dib[kInfoHeaderBytes + i * 4 + 1],
                    dib[kInfoHeaderBytes + i * 4]};
  }
  bmp.picture = {width, height, std::vector<uint8_t>(std::size_t(width) * std::size_t(height))};
  // Files keep the bottom row first; with height 3, row 0 comes from stored row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&bmp.picture.indices[std::size_t(y) * std::size_t(width)],
                dib.data() + bitsAt + rowBytes * std::size_t(height - 1 - y), std::size_t(width));
  }
  return bmp;
}
