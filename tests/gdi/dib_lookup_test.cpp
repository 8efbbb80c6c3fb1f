// The vector kernels of the index lookup give exactly what the scalar loop gives, for every
// length (the tails) and alignment, and write nothing past the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "gdi/dib_lookup.h"

namespace win16 {
namespace {

// Fills both outputs, including one byte more than the row needs. A kernel that writes past the
// row changes that byte and no longer equals the scalar result.
constexpr BYTE kGuard = 0xA5;

// Strides of 0 are enough for a block of one row, since there is no next row to step to.
RowBlock Row(const BYTE* indices, BYTE* out, std::size_t count) {
  return RowBlock{indices, 0, out, 0, 1, count};
}

const char* Name(LookupKernel kernel) {
  switch (kernel) {
    case LookupKernel::Scalar:
      return "scalar";
    case LookupKernel::Avx2:
      return "AVX2";
    case LookupKernel::Avx512:
      return "AVX-512";
  }
  return "?";
}

class LookupKernels : public ::testing::Test {
 protected:
  // The fixed seed gives the same data on each run, so a failure can be repeated. The 64 spare
  // bytes keep the longest row, 400 indices, inside the vector when it starts at offset 7.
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
  for (LookupKernel kernel : SupportedLookupKernels()) {
    // Odd offsets make the kernels load from addresses that are not aligned to their vectors.
    for (std::size_t offset : {0, 1, 7}) {
      // Starts at 0, where nothing may be written, and passes through every tail length that is
      // left after whole vectors.
      for (std::size_t count = 0; count <= 400; ++count) {
        std::vector<BYTE> expected(count + 1, kGuard), actual(count + 1, kGuard);
        const BYTE* in = indices_.data() + offset;
        LookupBytes(Row(in, expected.data(), count), bytes_, LookupKernel::Scalar);
        LookupBytes(Row(in, actual.data(), count), bytes_, kernel);
        ASSERT_EQ(actual, expected) << Name(kernel) << ", " << count << " at offset " << offset;
      }
    }
  }
}

TEST_F(LookupKernels, DwordsAgreeWithTheScalarLoop) {
  DwordTable table(dwords_);
  for (LookupKernel kernel : SupportedLookupKernels()) {
    for (std::size_t offset : {0, 3}) {
      for (std::size_t count = 0; count <= 400; ++count) {
        // Each index yields four output bytes, with the guard byte after the last of them.
        std::vector<BYTE> expected(4 * count + 1, kGuard), actual(4 * count + 1, kGuard);
        const BYTE* in = indices_.data() + offset;
        LookupDwords(Row(in, expected.data(), count), table, LookupKernel::Scalar);
        LookupDwords(Row(in, actual.data(), count), table, kernel);
        ASSERT_EQ(actual, expected) << Name(kernel) << ", " << count << " at offset " << offset;
      }
    }
  }
}

// Rows go bottom up into the output, as a bottom-up DIB goes into a bitmap.
TEST_F(LookupKernels, BlocksOfRowsAgreeWithTheScalarLoopWhateverTheirStrides) {
  constexpr int kRows = 5;
  constexpr std::size_t kWidth = 75;
  DwordTable table(dwords_);
  for (LookupKernel kernel : SupportedLookupKernels()) {
    for (std::size_t pixelBytes : {1, 4}) {
      // Three bytes separate the rows: the pitch is 78 for bytes and 303 for dwords. The gaps stay
      // at the guard value unless a kernel overruns a row, and the odd dword pitch moves the rows
      // off 4-byte alignment.
      std::ptrdiff_t pitch = kWidth * pixelBytes + 3;
      std::vector<BYTE> expected(kRows * pitch, kGuard), actual(kRows * pitch, kGuard);
      auto block = [&](std::vector<BYTE>& out) {
        // Output starts at the last row and steps back: for bytes at 4 * 78 = 312, then 234, down
        // to 0.
        return RowBlock{indices_.data(), 80,    out.data() + (kRows - 1) * pitch,
                        -pitch,          kRows, kWidth};
      };
      if (pixelBytes == 1) {
        LookupBytes(block(expected), bytes_, LookupKernel::Scalar);
        LookupBytes(block(actual), bytes_, kernel);
      } else {
        LookupDwords(block(expected), table, LookupKernel::Scalar);
        LookupDwords(block(actual), table, kernel);
      }
      EXPECT_EQ(actual, expected) << Name(kernel) << ", " << pixelBytes << "-byte pixels";
      // Checks the direction against the table itself, since both results would agree if both
      // kernels ran the wrong way. Input row 4 starts at index 320 and lands at output byte 0; for
      // dwords that byte is the low one.
      BYTE lastRowFirst = indices_[(kRows - 1) * 80];
      EXPECT_EQ(expected[0], pixelBytes == 1 ? bytes_[lastRowFirst] : BYTE(dwords_[lastRowFirst]))
          << "the last row comes first in the output";
    }
  }
}

// The other tests compare kernels with the scalar loop; this one compares with the tables. As
// index i stands at position i, the output must equal the whole table, so an entry that is loaded
// wrongly shows up.
TEST_F(LookupKernels, ScalarLoopIsAPlainLookupAndEveryIndexIsReached) {
  std::vector<BYTE> every(256);
  for (int i = 0; i < 256; ++i) every[i] = static_cast<BYTE>(i);
  for (LookupKernel kernel : SupportedLookupKernels()) {
    std::vector<BYTE> out(256);
    LookupBytes(Row(every.data(), out.data(), 256), bytes_, kernel);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes_.begin())) << Name(kernel);
    std::vector<BYTE> wide(4 * 256);
    LookupDwords(Row(every.data(), wide.data(), 256), DwordTable(dwords_), kernel);
    EXPECT_EQ(std::memcmp(wide.data(), dwords_.data(), wide.size()), 0) << Name(kernel);
  }
}

}  // namespace
}  // namespace win16
