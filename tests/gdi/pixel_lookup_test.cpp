// The kernels of the index lookup give exactly the table's entries on every CPU path, for every
// length (the tails) and alignment, and write nothing past the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "core/pixel_lookup.h"
#include "core/screen_convert.h"

namespace win16 {
namespace {

// Fills an output buffer before a lookup. Where a byte of it is left after the pixels, comparing
// whole buffers catches a write past the row as well as a wrong pixel.
constexpr BYTE kGuard = 0xA5;

RowBlock Row(const BYTE* indices, BYTE* out, std::size_t count) {
  return RowBlock{indices, 0, out, 0, 1, count};
}

// Holds random indices and both tables. The longest row is 400 pixels, and the 64 indices beyond
// it let a test start at an offset without reading past the buffer.
class LookupKernels : public ::testing::Test {
 protected:
  LookupKernels() : random_(5), indices_(400 + 64) {
    for (BYTE& index : indices_) index = static_cast<BYTE>(random_());
    for (int i = 0; i < 256; ++i) {
      bytes_[i] = static_cast<BYTE>(random_());
      dwords_[i] = static_cast<DWORD>(random_());
    }
  }
  std::mt19937 random_;
  std::vector<BYTE> indices_;
  std::array<BYTE, 256> bytes_;
  std::array<DWORD, 256> dwords_;
};

TEST_F(LookupKernels, BytesAgreeWithTheScalarLoop) {
  for (CpuPath path : SupportedCpuPaths()) {
    for (std::size_t offset : {0, 1, 7}) {
      for (std::size_t count = 0; count <= 400; ++count) {
        std::vector<BYTE> expected(count + 1, kGuard), actual(count + 1, kGuard);
        const BYTE* in = indices_.data() + offset;
        LookupBytes(Row(in, expected.data(), count), bytes_, CpuPath::Scalar);
        LookupBytes(Row(in, actual.data(), count), bytes_, path);
        ASSERT_EQ(actual, expected)
            << CpuPathName(path) << ", " << count << " at offset " << offset;
      }
    }
  }
}

// The table's entry for each index, pixel by pixel, then the guard byte: the plain path is a
// kernel in its own right, so every path, the plain one too, is held to this.
std::vector<BYTE> EntriesOf(const BYTE* indices, std::size_t count,
                            std::span<const DWORD, 256> entries) {
  std::vector<BYTE> pixels(4 * count + 1, kGuard);
  // Copying bytes keeps each entry as it lies in memory: for a count of 2, entries fill bytes 0 to
  // 3 and 4 to 7, and byte 8 stays the guard.
  for (std::size_t i = 0; i < count; ++i) std::memcpy(&pixels[4 * i], &entries[indices[i]], 4);
  return pixels;
}

TEST_F(LookupKernels, DwordsAreTheTableEntriesOnEveryPath) {
  DwordTable table(dwords_);
  for (CpuPath path : SupportedCpuPaths()) {
    for (std::size_t offset : {0, 3}) {
      for (std::size_t count = 0; count <= 400; ++count) {
        const BYTE* in = indices_.data() + offset;
        std::vector<BYTE> actual(4 * count + 1, kGuard);
        LookupDwords(Row(in, actual.data(), count), table, path);
        // Expected pixels come from dwords_, not from the table built of it, so an error in
        // building the table shows too.
        ASSERT_EQ(actual, EntriesOf(in, count, dwords_))
            << CpuPathName(path) << ", " << count << " at offset " << offset;
      }
    }
  }
}

// A 4-bit screen's table: sixteen entries, indices taken modulo 16 on every path.
TEST_F(LookupKernels, SixteenEntryDwordsAreTheTableEntriesOnEveryPath) {
  DwordTable table(std::span<const DWORD>(dwords_).first(16));
  for (CpuPath path : SupportedCpuPaths()) {
    for (std::size_t count : {0, 1, 7, 8, 15, 16, 17, 31, 33, 400}) {
      std::vector<BYTE> actual(4 * count + 1, kGuard);
      LookupDwords(Row(indices_.data() + 1, actual.data(), count), table, path);
      ASSERT_EQ(actual, EntriesOf(indices_.data() + 1, count, table.entries()))
          << CpuPathName(path) << ", " << count;
    }
  }
  std::vector<BYTE> every(256);
  for (int i = 0; i < 256; ++i) every[i] = static_cast<BYTE>(i);
  std::vector<DWORD> out(256);
  // The rows above were compared with the table's own entries; this one is compared with dwords_
  // itself, so index 17 must give dwords_[1] and index 255 dwords_[15].
  LookupDwords(Row(every.data(), reinterpret_cast<BYTE*>(out.data()), 256), table, CpuPath::Scalar);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(out[i], dwords_[i % 16]) << "index " << i;
}

// Rows go bottom up into the output, as a bottom-up DIB goes into a bitmap.
TEST_F(LookupKernels, BlocksOfRowsAgreeWithTheScalarLoopWhateverTheirStrides) {
  constexpr int kRows = 5;
  constexpr std::size_t kWidth = 75;
  DwordTable table(dwords_);
  for (CpuPath path : SupportedCpuPaths()) {
    for (std::size_t pixelBytes : {1, 4}) {
      // Three bytes of padding keep the guard value between rows and leave four-byte pixels
      // unaligned from row to row: the pitch is 78 bytes for one-byte pixels and 303 for four-byte
      // ones.
      std::ptrdiff_t pitch = kWidth * pixelBytes + 3;
      std::vector<BYTE> expected(kRows * pitch, kGuard), actual(kRows * pitch, kGuard);
      auto block = [&](std::vector<BYTE>& out) {
        // Input rows lie 80 indices apart, 5 more than are read. Output starts at the last row and
        // steps back, so input row 4 lands at offset 0; a positive pitch from there would run off
        // the buffer.
        return RowBlock{indices_.data(), 80,    out.data() + (kRows - 1) * pitch,
                        -pitch,          kRows, kWidth};
      };
      if (pixelBytes == 1) {
        LookupBytes(block(expected), bytes_, CpuPath::Scalar);
        LookupBytes(block(actual), bytes_, path);
      } else {
        LookupDwords(block(expected), table, CpuPath::Scalar);
        LookupDwords(block(actual), table, path);
      }
      EXPECT_EQ(actual, expected) << CpuPathName(path) << ", " << pixelBytes << "-byte pixels";
      // Index 320 starts input row 4. For four-byte pixels the low byte of the entry is compared,
      // the first one in memory on a little-endian machine.
      BYTE lastRowFirst = indices_[(kRows - 1) * 80];
      EXPECT_EQ(expected[0], pixelBytes == 1 ? bytes_[lastRowFirst] : BYTE(dwords_[lastRowFirst]))
          << "the last row comes first in the output";
    }
  }
}

TEST_F(LookupKernels, ScalarLoopIsAPlainLookupAndEveryIndexIsReached) {
  std::vector<BYTE> every(256);
  for (int i = 0; i < 256; ++i) every[i] = static_cast<BYTE>(i);
  for (CpuPath path : SupportedCpuPaths()) {
    std::vector<BYTE> out(256);
    // With index i at position i the output must equal the whole table, which checks the scalar
    // path against something other than itself.
    LookupBytes(Row(every.data(), out.data(), 256), bytes_, path);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes_.begin())) << CpuPathName(path);
    std::vector<BYTE> wide(4 * 256);
    LookupDwords(Row(every.data(), wide.data(), 256), DwordTable(dwords_), path);
    EXPECT_EQ(std::memcmp(wide.data(), dwords_.data(), wide.size()), 0) << CpuPathName(path);
  }
}

// A host's present: one area of an indexed screen into a 32-bit image of the display's
// packing, through the system palette; nothing outside the area is written.
// The same across the bands a wide screen keeps its columns in.
TEST_F(LookupKernels, AnAreaOfTheScreenGoesOutThroughThePalette) {
  struct Case {
    int bitsPerPixel;
    SurfaceLayout layout;
    int width;
    RECT area;
  };
  for (const Case& c : {Case{4, SurfaceLayout::Rows, 41, {3, 2, 40, 11}},
                        Case{8, SurfaceLayout::Rows, 41, {3, 2, 40, 11}},
                        Case{8, SurfaceLayout::ColumnBands, 700, {250, 2, 530, 11}}}) {
    Surface screen(c.width, 12, c.bitsPerPixel, SurfaceContents::Black, c.layout);
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x)
        *screen.At(x, y) = indices_[(y * 41 + x) % indices_.size()] % (1 << c.bitsPerPixel);
    }
    for (int i = 0; i < 256; ++i) {
      // Multiplying by an odd number modulo 256 gives no value twice, so a wrong index shows in
      // every colour channel. Entry 100 has blue 44, green 244 and red 188, expected in the image
      // as 0xFF2CF4BC.
      screen.palette[i] = RGBQUAD{BYTE(i * 3), BYTE(i * 5), BYTE(i * 7), 0};
    }
    const PixelPacking packing{0, 8, 16, 0xFF000000};
    const RECT area = c.area;
    // In pixels, nine more than the screen is wide; the conversion is given it in bytes, and its
    // output pointer is the area's own corner: pixel 103 of the image for the 41-wide cases.
    const int pitch = c.width + 9;
    for (CpuPath path : SupportedCpuPaths()) {
      std::vector<DWORD> image(pitch * 12, 0xA5A5A5A5);
      ConvertIndexedArea(screen, area, PaletteTable(screen, packing),
                         reinterpret_cast<BYTE*>(&image[area.top * pitch + area.left]), 4 * pitch,
                         path);
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < pitch; ++x) {
          bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
          // The screen is read only inside the area, since x also runs over the nine padding
          // columns, which the screen does not have.
          const RGBQUAD color = inside ? screen.palette[*screen.At(x, y)] : RGBQUAD{};
          DWORD expected = inside ? DWORD{color.rgbRed} | DWORD{color.rgbGreen} << 8 |
                                        DWORD{color.rgbBlue} << 16 | 0xFF000000
                                  : 0xA5A5A5A5;
          ASSERT_EQ(image[y * pitch + x], expected) << CpuPathName(path) << " at " << c.bitsPerPixel
                                                    << " bits, (" << x << ", " << y << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace win16
