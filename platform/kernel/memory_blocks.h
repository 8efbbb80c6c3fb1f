// The extent of every block of memory the kernel hands out (global blocks and locked
// resources), so that code reading a structure inside one can bound its reads.
#pragma once

#include <cstddef>

namespace win16 {

// Bytes from `address` to the end of the block that holds it, or 0 when no block the kernel
// handed out holds it.
std::size_t BytesAvailableAt(const void* address);

}  // namespace win16
