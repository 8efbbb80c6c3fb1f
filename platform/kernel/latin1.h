// Letter case of the platform's 8-bit character set (Latin-1): a–z and à–þ have capitals 0x20
// below them; ÷ (0xF7) is no letter, and ß and ÿ have no capital in the set.
#pragma once

#include <string_view>

namespace win16 {

constexpr unsigned char UpperLatin1(unsigned char c) {
  bool small = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
  return small ? static_cast<unsigned char>(c - 0x20) : c;
}

// Like strcmp's sign on the capitals of both texts.
inline int CompareIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    int difference = UpperLatin1(static_cast<unsigned char>(a[i])) -
                     UpperLatin1(static_cast<unsigned char>(b[i]));
    if (difference != 0) return difference;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

}  // namespace win16
