/*
 * Folds the monotonic clock's seconds and nanoseconds into milliseconds, computed in 64 bits
 * before narrowing to DWORD.
 */
#include "host/monotonic_clock.h"

#include <time.h>

#include <cstdint>

namespace win16 {

DWORD MonotonicTicks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000);
}

}  // namespace win16
