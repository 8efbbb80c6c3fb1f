// The icon reader: arbitrary bytes as an .ico file.
#include <span>

#include "fuzz/fuzz_platform.h"
#include "gdi/icon.h"

extern "C" int LLVMFuzzerTestOneInput(const BYTE* data, std::size_t size) {
  using namespace win16;
  FuzzPlatform();
  if (HICON icon = CreateIconFromIcoFile(std::span<const BYTE>(data, size))) DestroyIcon(icon);
  return 0;
}
