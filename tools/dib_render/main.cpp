// brindlemark-dib-render IN.bmp OUT.png
//
// Renders a BMP file through the platform's DIB conversion (CreateDIBitmap on a 32-bit screen,
// where every colour is kept exact) and writes what the screen shows as an RGB PNG, so that the
// conversion can be compared with another program's reading of the same file. A file that is
// not a BMP, or that the conversion refuses, gives one line on standard error and exit 1.
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "gdi/dib_header.h"
#include "host/headless/headless_host.h"
#include "host/png_image.h"
#include "win16/windows.h"

namespace win16 {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;

int Fail(const std::string& message) {
  std::cerr << "brindlemark-dib-render: " << message << '\n';
  return 1;
}

DWORD LittleEndian32(const std::vector<BYTE>& bytes, std::size_t at) {
  return DWORD{bytes[at]} | DWORD{bytes[at + 1]} << 8 | DWORD{bytes[at + 2]} << 16 |
         DWORD{bytes[at + 3]} << 24;
}

// The DIB drawn at the screen's origin; false when the conversion refuses it.
bool Draw(const BYTE* dib, const BYTE* bits) {
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(dib), CBM_INIT,
                                  bits, reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
  if (bitmap != 0) {
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BITMAP size;
    GetObject(bitmap, sizeof size, &size);
    BitBlt(screen, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  ReleaseDC(0, screen);
  return bitmap != 0;
}

int Render(const std::string& input, const std::string& output) {
  std::ifstream file(input, std::ios::binary);
  if (!file) return Fail("cannot read " + input);
  std::vector<BYTE> bytes(std::istreambuf_iterator<char>(file), {});
  if (bytes.size() < kFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
    return Fail(input + " is not a BMP file");
  }
  std::span<const BYTE> dib(bytes.data() + kFileHeaderBytes, bytes.size() - kFileHeaderBytes);
  std::optional<DibSize> size = ReadDibSize(dib);
  const DWORD bitsOffset = LittleEndian32(bytes, 10);
  if (!size || bitsOffset >= bytes.size())
    return Fail(input + " has a header the platform refuses");

  ModuleDefinition module{"DIBRENDER", "", 0x030A, {}, {}};
  auto host = std::make_unique<HeadlessHost>(ScreenFormat{size->width, size->height, 32}, 0,
                                             Script{}, AtScriptEnd::Throw);
  HeadlessHost& shown = *host;
  StartPlatform(std::move(host), module, PlatformOptions{});
  // The file in a global block, where the conversion can bound its reads.
  HGLOBAL memory = GlobalAlloc(GHND, static_cast<DWORD>(bytes.size()));
  auto* copy = static_cast<BYTE*>(GlobalLock(memory));
  std::copy(bytes.begin(), bytes.end(), copy);
  const bool drawn = Draw(copy + kFileHeaderBytes, copy + bitsOffset);
  EdgeResult<void> written;
  if (drawn) written = WritePng(output, ToRgbImage(shown.Screen()));
  GlobalUnlock(memory);
  GlobalFree(memory);
  StopPlatform();
  if (!drawn) return Fail("the conversion refuses " + input);
  if (!written) return Fail(written.error().Line());
  return 0;
}

}  // namespace
}  // namespace win16

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: brindlemark-dib-render IN.bmp OUT.png\n";
    return 2;
  }
  return win16::Render(argv[1], argv[2]);
}
