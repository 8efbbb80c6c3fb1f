// The photo tool's EXIF reader: arbitrary bytes as an EXIF block (with or without its "Exif"
// start), as a JPEG's APP1 segment, a PNG's eXIf chunk or a WebP's EXIF chunk hands it over.
#include <cstdint>
#include <cstdlib>

#include "exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int orientation = ExifOrientation({data, size});
  if (orientation < 1 || orientation > 8) std::abort();
  return 0;
}
