// Run-length encoded DIBs (BI_RLE8 and BI_RLE4). The data is a series of two-byte commands: a
// count and a colour make a run; a zero count introduces an escape: 0 end of line, 1 end of
// bitmap, 2 a move right and up by the next two bytes, and 3 or more that many literal
// pixels, padded to a 16-bit boundary.
#pragma once

#include <array>
#include <span>

#include "gdi/dib_canvas.h"

namespace win16 {

// Writes the pixels through `pixels` (the device pixel of each colour index). False when the
// data ends before its end-of-bitmap code, or a run or move goes past the image.
bool DecodeRle(const DibFormat& format, std::span<const BYTE> data,
               const std::array<DWORD, 256>& pixels, const DibCanvas& canvas);

}  // namespace win16
