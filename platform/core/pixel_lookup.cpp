#include "core/pixel_lookup.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace win16 {
namespace {

const BYTE* IndicesOf(const RowBlock& block, int row) {
  return block.indices + row * block.indexStride;
}
BYTE* OutOf(const RowBlock& block, int row) {
  return block.out + row * block.outStride;
}

// Four pixels a step: the plain loop's stores of single bytes keep the processor from running
// the next lookups ahead, and this takes half its time.
void LookupRowScalar(const BYTE* indices, BYTE* out, std::size_t count,
                     const std::array<BYTE, 256>& table) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    out[i] = table[indices[i]];
    out[i + 1] = table[indices[i + 1]];
    out[i + 2] = table[indices[i + 2]];
    out[i + 3] = table[indices[i + 3]];
  }
  for (; i < count; ++i) out[i] = table[indices[i]];
}

// The entries of `first` and `second` in lanes 0 and 2; lanes 1 and 3 hold the entries after
// them.
inline __m128 TwoEntries(const DWORD* entries, BYTE first, BYTE second) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(entries + first));
  return _mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(entries + second));
}

// Eight pixels a step, stored 16 bytes at a time. Loads bound this path: a load of each index
// and of each entry is 16 loads for eight pixels. Here the indices come in as two 32-bit words
// and are shifted out, and, as the plain x86-64 instruction set (SSE2) has no broadcast or
// blend, two 8-byte table loads fill a register with two wanted entries and one shuffle of two
// such registers keeps four. That is 10 loads for eight pixels, and 10 to 20 % less time than
// loading each entry alone and unpacking (which gains nothing from the shifted indices alone).
void LookupRowScalar(const BYTE* indices, BYTE* out, std::size_t count, const DwordTable& table) {
  const DWORD* entries = table.entries().data();
  const auto four = [&](std::uint32_t x) {
    return _mm_castps_si128(_mm_shuffle_ps(TwoEntries(entries, x & 0xFF, (x >> 8) & 0xFF),
                                           TwoEntries(entries, (x >> 16) & 0xFF, x >> 24),
                                           _MM_SHUFFLE(2, 0, 2, 0)));
  };
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint32_t low, high;
    std::memcpy(&low, indices + i, 4);
    std::memcpy(&high, indices + i + 4, 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), four(low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), four(high));
  }
  for (; i < count; ++i) std::memcpy(out + 4 * i, &entries[indices[i]], sizeof(DWORD));
}

template <class Table>
void LookupScalar(const RowBlock& block, const Table& table) {
  for (int row = 0; row < block.rows; ++row) {
    LookupRowScalar(IndicesOf(block, row), OutOf(block, row), block.count, table);
  }
}

// A byte shuffle looks up 16 entries and gives 0 where the index has its top bit set. For
// indices below 128, subtracting 16 per row leaves the top bit clear exactly for the rows at
// or below the index's own, so XOR-ing the differences of consecutive rows over those rows
// gives the index's row. Indices from 128 go the same way with the top bit flipped, and the
// top bit then picks between the two halves.
__attribute__((target("avx2"))) void LookupBytesAvx2(const RowBlock& block,
                                                     const std::array<BYTE, 256>& table) {
  __m256i lowRows[8];
  __m256i highRows[8];
  const auto row = [&](int k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * k));
  };
  for (int k = 0; k < 8; ++k) {
    __m128i lowBelow = k == 0 ? _mm_setzero_si128() : row(k - 1);
    __m128i highBelow = k == 0 ? _mm_setzero_si128() : row(k + 7);
    lowRows[k] = _mm256_broadcastsi128_si256(_mm_xor_si128(row(k), lowBelow));
    highRows[k] = _mm256_broadcastsi128_si256(_mm_xor_si128(row(k + 8), highBelow));
  }
  const __m256i topBit = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i rowStep = _mm256_set1_epi8(16);
  for (int r = 0; r < block.rows; ++r) {
    const BYTE* indices = IndicesOf(block, r);
    BYTE* out = OutOf(block, r);
    std::size_t i = 0;
    for (; i + 32 <= block.count; i += 32) {
      __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i));
      __m256i flipped = _mm256_xor_si256(index, topBit);
      __m256i low = _mm256_setzero_si256();
      __m256i high = _mm256_setzero_si256();
      __m256i lowIndex = index;
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) {
        low = _mm256_xor_si256(low, _mm256_shuffle_epi8(lowRows[k], lowIndex));
        high = _mm256_xor_si256(high, _mm256_shuffle_epi8(highRows[k], flipped));
        lowIndex = _mm256_sub_epi8(lowIndex, rowStep);
        flipped = _mm256_sub_epi8(flipped, rowStep);
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                          _mm256_blendv_epi8(low, high, index));
    }
    LookupRowScalar(indices + i, out + i, block.count - i, table);
  }
}

// Sixteen entries are two 8-entry permutes; bit 3 of the index, moved to the top, picks one.
__attribute__((target("avx2"))) void LookupSixteenDwordsAvx2(const RowBlock& block,
                                                             const DwordTable& table) {
  const auto* entries = reinterpret_cast<const __m256i*>(table.entries().data());
  const __m256i low = _mm256_loadu_si256(entries), high = _mm256_loadu_si256(entries + 1);
  for (int r = 0; r < block.rows; ++r) {
    const BYTE* indices = IndicesOf(block, r);
    BYTE* out = OutOf(block, r);
    std::size_t i = 0;
    for (; i + 8 <= block.count; i += 8) {
      __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + i));
      __m256i index = _mm256_cvtepu8_epi32(eight);
      __m256 fromLow = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, index));
      __m256 fromHigh = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, index));
      __m256 pick = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                          _mm256_castps_si256(_mm256_blendv_ps(fromLow, fromHigh, pick)));
    }
    LookupRowScalar(indices + i, out + 4 * i, block.count - i, table);
  }
}

// Entry `byte` of four indices packed in `indices`, in every lane.
__attribute__((target("avx2"))) inline __m256i Broadcast(const int* entries, std::uint32_t indices,
                                                         int byte) {
  return _mm256_set1_epi32(entries[(indices >> 8 * byte) & 0xFF]);
}

// Eight pixels of the table in one register: each entry is broadcast as it is loaded, and a
// tree of blends keeps its lane. The indices come in as two 32-bit words and are shifted out.
__attribute__((target("avx2"))) inline __m256i EightDwords(const int* entries, const BYTE* at) {
  std::uint32_t low, high;
  std::memcpy(&low, at, sizeof low);
  std::memcpy(&high, at + 4, sizeof high);
  __m256i p01 = _mm256_blend_epi32(Broadcast(entries, low, 0), Broadcast(entries, low, 1), 0x02);
  __m256i p23 = _mm256_blend_epi32(Broadcast(entries, low, 2), Broadcast(entries, low, 3), 0x08);
  __m256i p45 = _mm256_blend_epi32(Broadcast(entries, high, 0), Broadcast(entries, high, 1), 0x20);
  __m256i p67 = _mm256_blend_epi32(Broadcast(entries, high, 2), Broadcast(entries, high, 3), 0x80);
  return _mm256_blend_epi32(_mm256_blend_epi32(p01, p23, 0x0C), _mm256_blend_epi32(p45, p67, 0xC0),
                            0xF0);
}

// One table load a pixel is the floor of this kernel: gathers, and a 64K-entry table of pixel
// pairs, take longer on the processors measured. Broadcasts and blends, with the indices
// shifted out of two 32-bit words, issue fewer instructions than byte loads of the indices and
// inserts of each entry, and take about 13 % less time on an idle Zen 4; non-temporal stores,
// prefetches, and two rows or sixteen pixels a step gave nothing more.
__attribute__((target("avx2"))) void LookupDwordsAvx2(const RowBlock& block,
                                                      const DwordTable& table) {
  if (table.size() == 16) return LookupSixteenDwordsAvx2(block, table);
  const auto* entries = reinterpret_cast<const int*>(table.entries().data());
  const std::size_t count = block.count;
  for (int r = 0; r < block.rows; ++r) {
    const BYTE* indices = IndicesOf(block, r);
    BYTE* out = OutOf(block, r);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                          EightDwords(entries, indices + i));
    }
    LookupRowScalar(indices + i, out + 4 * i, count - i, table);
  }
}

#define WIN16_AVX512_BYTES __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Two 128-entry permutes cover the table; the index's top bit picks between them.
WIN16_AVX512_BYTES inline __m512i Lookup64(__m512i index, const __m512i (&table)[4]) {
  __m512i low = _mm512_permutex2var_epi8(table[0], index, table[1]);
  __m512i high = _mm512_permutex2var_epi8(table[2], index, table[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

WIN16_AVX512_BYTES void LookupBytesAvx512(const RowBlock& block,
                                          const std::array<BYTE, 256>& table) {
  __m512i quarters[4];
  for (int q = 0; q < 4; ++q) quarters[q] = _mm512_loadu_si512(table.data() + 64 * q);
  const std::size_t count = block.count;
  for (int r = 0; r < block.rows; ++r) {
    const BYTE* indices = IndicesOf(block, r);
    BYTE* out = OutOf(block, r);
    std::size_t i = 0;
    for (; i + 128 <= count; i += 128) {
      __m512i first = _mm512_loadu_si512(indices + i);
      __m512i second = _mm512_loadu_si512(indices + i + 64);
      _mm512_storeu_si512(out + i, Lookup64(first, quarters));
      _mm512_storeu_si512(out + i + 64, Lookup64(second, quarters));
    }
    if (i + 64 <= count) {
      _mm512_storeu_si512(out + i, Lookup64(_mm512_loadu_si512(indices + i), quarters));
      i += 64;
    }
    if (i < count) {
      __mmask64 rest = (~__mmask64{0}) >> (64 - (count - i));
      __m512i index = _mm512_maskz_loadu_epi8(rest, indices + i);
      _mm512_mask_storeu_epi8(out + i, rest, Lookup64(index, quarters));
    }
  }
}

// Each byte of the pixels is looked up in its own plane, then the four planes are interleaved.
// The byte and word unpacks work within 128-bit lanes, so that lane k of the four results
// holds pixels 16k to 16k + 15; two rounds of 64-bit permutes put the lanes in order.
// Sixteen entries fit one register, and one permute looks up sixteen pixels.
__attribute__((target("avx512f"))) void LookupSixteenDwordsAvx512(const RowBlock& block,
                                                                  const DwordTable& table) {
  const __m512i entries = _mm512_loadu_si512(table.entries().data());
  constexpr __mmask16 kAllSixteen = 0xFFFF;
  for (int r = 0; r < block.rows; ++r) {
    const BYTE* indices = IndicesOf(block, r);
    BYTE* out = OutOf(block, r);
    std::size_t i = 0;
    for (; i + 16 <= block.count; i += 16) {
      __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
      // The zero-masking forms: GCC 12's plain ones warn of an uninitialised value.
      __m512i index = _mm512_maskz_cvtepu8_epi32(kAllSixteen, sixteen);
      _mm512_storeu_si512(out + 4 * i, _mm512_maskz_permutexvar_epi32(kAllSixteen, index, entries));
    }
    LookupRowScalar(indices + i, out + 4 * i, block.count - i, table);
  }
}

WIN16_AVX512_BYTES void LookupDwordsAvx512(const RowBlock& block, const DwordTable& table) {
  if (table.size() == 16) return LookupSixteenDwordsAvx512(block, table);
  __m512i planes[4][4];
  for (int byte = 0; byte < 4; ++byte) {
    for (int q = 0; q < 4; ++q)
      planes[byte][q] = _mm512_loadu_si512(table.plane(byte).data() + 64 * q);
  }
  const __m512i pairLow = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
  const __m512i pairHigh = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
  const __m512i halvesLow = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const __m512i halvesHigh = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  for (int r = 0; r < block.rows; ++r) {
    const BYTE* indices = IndicesOf(block, r);
    BYTE* out = OutOf(block, r);
    std::size_t i = 0;
    for (; i + 64 <= block.count; i += 64) {
      __m512i index = _mm512_loadu_si512(indices + i);
      __m512i b0 = Lookup64(index, planes[0]);
      __m512i b1 = Lookup64(index, planes[1]);
      __m512i b2 = Lookup64(index, planes[2]);
      __m512i b3 = Lookup64(index, planes[3]);
      __m512i low01 = _mm512_unpacklo_epi8(b0, b1), high01 = _mm512_unpackhi_epi8(b0, b1);
      __m512i low23 = _mm512_unpacklo_epi8(b2, b3), high23 = _mm512_unpackhi_epi8(b2, b3);
      __m512i p0 = _mm512_unpacklo_epi16(low01, low23), p1 = _mm512_unpackhi_epi16(low01, low23);
      __m512i p2 = _mm512_unpacklo_epi16(high01, high23);
      __m512i p3 = _mm512_unpackhi_epi16(high01, high23);
      __m512i lanes01Of01 = _mm512_permutex2var_epi64(p0, pairLow, p1);
      __m512i lanes01Of23 = _mm512_permutex2var_epi64(p2, pairLow, p3);
      __m512i lanes23Of01 = _mm512_permutex2var_epi64(p0, pairHigh, p1);
      __m512i lanes23Of23 = _mm512_permutex2var_epi64(p2, pairHigh, p3);
      BYTE* target = out + 4 * i;
      _mm512_storeu_si512(target, _mm512_permutex2var_epi64(lanes01Of01, halvesLow, lanes01Of23));
      _mm512_storeu_si512(target + 64,
                          _mm512_permutex2var_epi64(lanes01Of01, halvesHigh, lanes01Of23));
      _mm512_storeu_si512(target + 128,
                          _mm512_permutex2var_epi64(lanes23Of01, halvesLow, lanes23Of23));
      _mm512_storeu_si512(target + 192,
                          _mm512_permutex2var_epi64(lanes23Of01, halvesHigh, lanes23Of23));
    }
    LookupRowScalar(indices + i, out + 4 * i, block.count - i, table);
  }
}

}  // namespace

DwordTable::DwordTable(std::span<const DWORD> entries) : size_(entries.size()) {
  // A 16-entry table repeats through all 256, so that every kernel takes indices modulo 16.
  // Each entry past the given ones copies the one 16 before it, with no division per entry: a
  // table is made for every present.
  constexpr std::size_t kEntries = 256;
  std::copy_n(entries.begin(), std::min(size_, kEntries), entries_.begin());
  for (std::size_t i = size_; i < kEntries; ++i) entries_[i] = entries_[i - size_];
  for (int byte = 0; byte < 4; ++byte) {
    for (int i = 0; i < 256; ++i) planes_[byte][i] = static_cast<BYTE>(entries_[i] >> (8 * byte));
  }
}

void LookupBytes(const RowBlock& block, const std::array<BYTE, 256>& table, CpuPath path) {
  switch (path) {
    case CpuPath::Avx512:
      return LookupBytesAvx512(block, table);
    case CpuPath::Avx2:
      return LookupBytesAvx2(block, table);
    case CpuPath::Scalar:
      return LookupScalar(block, table);
  }
}

void LookupDwords(const RowBlock& block, const DwordTable& table, CpuPath path) {
  switch (path) {
    case CpuPath::Avx512:
      return LookupDwordsAvx512(block, table);
    case CpuPath::Avx2:
      return LookupDwordsAvx2(block, table);
    case CpuPath::Scalar:
      return LookupScalar(block, table);
  }
}

}  // namespace win16
