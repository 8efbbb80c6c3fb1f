// What the photo decoders' fuzzers share: the picture size the tool makes by default and a
// memory admission that refuses a photo beyond a bound, as the tool's budget refuses one beyond
// the memory it allows. The bound is small (photos up to some 700 × 700), so that a long run
// under AddressSanitizer stays well within the fuzzers' memory limit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "decode_photo.h"

namespace win16 {

constexpr DecodeHint kFuzzHint{640, 480, false};

inline std::optional<std::string> FuzzAdmission(std::size_t bytes) {
  constexpr std::size_t kLargest = std::size_t(16) << 20;
  if (bytes <= kLargest) return std::nullopt;
  return std::string("too much memory");
}

}  // namespace win16
