/*
 * Counts the pages behind a surface's pixels that are in memory, partly covered ones included.
 */
#include "support/resident_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace win16 {

int ResidentPages(const Surface& surface) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // mincore demands a page-aligned start, so the address is rounded down.
  auto first = reinterpret_cast<std::uintptr_t>(surface.pixels.data()) & ~(page - 1);
  auto end = reinterpret_cast<std::uintptr_t>(surface.pixels.data() + surface.pixels.size());
  // Rounded up: 8193 bytes in 4096-byte pages need three flags.
  std::vector<unsigned char> resident((end - first + page - 1) / page);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(first), end - first, resident.data()), 0);
  return static_cast<int>(std::count_if(resident.begin(), resident.end(),
                                        [](unsigned char flags) { return flags & 1; }));
}

}  // namespace win16
