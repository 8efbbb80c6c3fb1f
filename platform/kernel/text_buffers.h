// Copying a text into a caller's fixed-size buffer, as every kernel call that fills one does.
#pragma once

#include <algorithm>
#include <string_view>

#include "win16/types.h"

namespace win16 {

// Copies at most size − 1 bytes of `text` and a terminating zero; returns the bytes copied
// without the zero. Nothing is written when there is no room at all.
inline int CopyTextCut(std::string_view text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::copy_n(text.data(), count, buffer);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace win16
