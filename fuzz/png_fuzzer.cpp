// The photo tool's PNG decoder: arbitrary bytes as a PNG file, decoded as a photo to be
// made into a picture of the default size.
#include <cstdint>

#include "fuzz/photo_fuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace win16;
  DecodePng({data, size}, FuzzAdmission);
  return 0;
}
