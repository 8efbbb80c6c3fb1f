/*
 * Builds an 8-bit bitmap file in memory, headers and colour table first, then the rows in reverse
 * order with padding.
 */
#include "bmp_file.h"

#include "dib_header.h"
#include "little_endian.h"

std::vector<uint8_t> EncodeBmp(const ColourTable& table, std::span<const uint8_t> indices,
                               int width, int height) {
  constexpr uint32_t kFileHeaderBytes = 14;
  // Rounds up to a multiple of 4: a width of 5 takes 8 bytes, 3 of them zeros, and 640 stays 640.
  uint32_t row_bytes = (uint32_t(width) + 3) & ~3u;
  uint32_t bits_offset = kFileHeaderBytes + kInfoHeaderBytes + kColourTableBytes;
  uint32_t file_size = bits_offset + row_bytes * uint32_t(height);

  std::vector<uint8_t> out;
  out.reserve(file_size);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, file_size);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, bits_offset);
  PutDibHeader(out, width, height, row_bytes * uint32_t(height), table);
  for (int y = height - 1; y >= 0; --y) {
    // `indices` must hold width times height entries, because subspan does not check its range.
    auto row = indices.subspan(size_t(y) * size_t(width), size_t(width));
    out.insert(out.end(), row.begin(), row.end());
    out.resize(out.size() + (row_bytes - uint32_t(width)), 0);
  }
  return out;
}
