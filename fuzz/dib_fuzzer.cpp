// DIB conversion and picture decoding: arbitrary bytes as a DIB in a global block, made into a
// palette and a device bitmap as the picture set makes them, and drawn.
#include <cstring>

#include "fuzz/fuzz_platform.h"
#include "show/picture_decoding.h"
#include "win16/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const BYTE* data, std::size_t size) {
  using namespace win16;
  FuzzPlatform();
  if (size == 0 || size > 0xFFFFF) return 0;
  HGLOBAL memory = GlobalAlloc(GHND, static_cast<DWORD>(size));
  auto* dib = static_cast<BYTE*>(GlobalLock(memory));
  if (dib == nullptr) return 0;
  std::memcpy(dib, data, size);
  HPALETTE palette = CreateDibPalette(dib);
  HBITMAP bitmap = CreateBitmapFromDib(dib, palette, DIB_RGB_COLORS);
  if (bitmap != 0) {
    HDC screen = GetDC(0);
    HDC memoryDc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    BitBlt(screen, 0, 0, 64, 48, memoryDc, 0, 0, SRCCOPY);
    SelectObject(memoryDc, previous);
    DeleteDC(memoryDc);
    ReleaseDC(0, screen);
    DeleteObject(bitmap);
  }
  if (palette != 0) DeleteObject(palette);
  GlobalUnlock(memory);
  GlobalFree(memory);
  return 0;
}
