// Turning rows of 8-bit colour indices into device pixels through a 256-entry table: the
// inner loop of every palette-based DIB conversion. Vector kernels run where the processor
// has them; all kernels give the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "win16/types.h"

namespace win16 {

enum class LookupKernel : BYTE {
  Scalar,
  Avx2,    // 16-entry byte shuffles combined into 256 entries
  Avx512,  // 128-entry two-table byte permutes (AVX-512 VBMI)
};

// The fastest kernel this processor runs, chosen once (the scalar one in AddressSanitizer
// builds).
LookupKernel BestLookupKernel();
// Every kernel this processor runs, Scalar first.
std::vector<LookupKernel> SupportedLookupKernels();

// `rows` rows of `count` pixels each: row r's indices start at indices + r × indexStride, its
// pixels at out + r × outStride. Either stride may be negative, so that a bottom-up DIB goes
// into a top-down bitmap in one pass.
struct RowBlock {
  const BYTE* indices;
  std::ptrdiff_t indexStride;
  BYTE* out;
  std::ptrdiff_t outStride;
  int rows;
  std::size_t count;
};

// out = table[index] for every pixel of the block.
void LookupBytes(const RowBlock& block, const std::array<BYTE, 256>& table,
                 LookupKernel kernel = BestLookupKernel());

// A table of 32-bit pixels, kept as well split into its four bytes for the vector kernels.
class DwordTable {
 public:
  explicit DwordTable(const std::array<DWORD, 256>& entries);
  const std::array<DWORD, 256>& entries() const { return entries_; }
  // Byte `byte` (0 lowest) of every entry.
  const std::array<BYTE, 256>& plane(int byte) const { return planes_[byte]; }

 private:
  std::array<DWORD, 256> entries_;
  std::array<std::array<BYTE, 256>, 4> planes_;
};

// The same with 32-bit entries, each written as 4 bytes (any alignment) lowest byte first.
void LookupDwords(const RowBlock& block, const DwordTable& table,
                  LookupKernel kernel = BestLookupKernel());

}  // namespace win16
