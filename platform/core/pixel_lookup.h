// Turning rows of 8-bit colour indices into pixels through a table: the inner loop of every
// palette-based DIB conversion and of every present of an indexed screen. Each kernel has a
// form for every CPU path, and all forms give the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "core/cpu_path.h"
#include "win16/types.h"

namespace win16 {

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
                 CpuPath path = ActiveCpuPath());

// A table of 32-bit pixels of 256 entries, or of 16 for a 4-bit screen, whose indices are
// then taken modulo 16. Kept as well split into its four bytes for the vector kernels.
class DwordTable {
 public:
  // 16 or 256 entries.
  explicit DwordTable(std::span<const DWORD> entries);
  std::size_t size() const { return size_; }
  std::span<const DWORD, 256> entries() const { return std::span(entries_).first<256>(); }
  // Byte `byte` (0 lowest) of every entry.
  const std::array<BYTE, 256>& plane(int byte) const { return planes_[byte]; }

 private:
  std::size_t size_;
  // A spare entry past the last, so that the plain kernel's 8-byte loads stay inside the table.
  std::array<DWORD, 257> entries_{};
  std::array<std::array<BYTE, 256>, 4> planes_{};
};

// The same with 32-bit entries, each written as 4 bytes (any alignment) lowest byte first.
void LookupDwords(const RowBlock& block, const DwordTable& table, CpuPath path = ActiveCpuPath());

}  // namespace win16
