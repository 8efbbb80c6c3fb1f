// Whether a bitmap file from outside the program holds a DIB that conversion can use.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "win16/types.h"

namespace win16 {

// The bytes of a bitmap file's own header, before the DIB.
constexpr std::size_t kBitmapFileHeaderBytes = 14;

// Why `file` (a whole bitmap file: "BM", its 14-byte header, then the DIB) cannot be shown, in
// a few words; nullopt when it can. The DIB gets the checks conversion makes (header, bit count,
// compression, masks, colour table within the file); uncompressed bits must fill the image, and
// run-length data must decode to its end-of-bitmap code within the image, as conversion needs.
std::optional<std::string> BitmapFileProblem(std::span<const BYTE> file);

}  // namespace win16
