// The headless script reader: arbitrary bytes as a script.
#include <string_view>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static_cast<void>(
      win16::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
