// The extent of every block of memory the kernel hands out (global blocks and locked
// resources), so that code reading a structure inside one can bound its reads.
#pragma once

#include <cstddef>
#include <span>

#include "win16/types.h"

namespace win16 {

// Bytes from `address` to the end of the block that holds it, or 0 when no block the kernel
// handed out holds it.
std::size_t BytesAvailableAt(const void* address);

// Whether the bytes lie in the program's embedded files: read-only pages that nothing writes
// and that stay mapped while the program runs, so that a reader may keep a view of them.
bool InEmbeddedFiles(std::span<const BYTE> bytes);

// Gives back the pages of the embedded files once `bytes`, bytes in them, have been read: they
// come in afresh from the program's file when next read, so bytes read now and then need not
// stay resident in between.
void GiveBackEmbeddedPages(std::span<const BYTE> bytes);

}  // namespace win16
