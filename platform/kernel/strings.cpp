// Texts in the platform's 8-bit character set.
#include <cstdint>
#include <cstring>

#include "kernel/latin1.h"
#include "win16/kernel.h"

namespace {

std::string_view TextOrEmpty(LPCSTR text) {
  return text ? std::string_view(text) : std::string_view{};
}

}  // namespace

int lstrcmpi(LPCSTR a, LPCSTR b) {
  return win16::CompareIgnoringCase(TextOrEmpty(a), TextOrEmpty(b));
}

int lstrlen(LPCSTR text) {
  return static_cast<int>(TextOrEmpty(text).size());
}

// As on the original platform, a "pointer" whose upper bits are zero carries one character in
// its low byte, and its capital comes back the same way.
LPSTR AnsiUpper(LPSTR text) {
  auto value = reinterpret_cast<std::uintptr_t>(text);
  if ((value >> 16) == 0) {
    return reinterpret_cast<LPSTR>(
        static_cast<std::uintptr_t>(win16::UpperLatin1(static_cast<unsigned char>(value))));
  }
  for (char* c = text; *c != '\0'; ++c) {
    *c = static_cast<char>(win16::UpperLatin1(static_cast<unsigned char>(*c)));
  }
  return text;
}
