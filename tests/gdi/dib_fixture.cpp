#include "dib_fixture.h"

#include <cstring>

#include "gdi/gdi_state.h"
#include "gdi/pixels.h"

namespace win16 {
namespace {

template <class T>
void Put(std::vector<BYTE>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace

std::size_t BitsOffset(const DibSpec& spec) {
  return spec.headerBytes + spec.masks.size() * sizeof(DWORD) + spec.colorTable.size();
}

std::vector<BYTE> DibBytes(const DibSpec& spec) {
  std::vector<BYTE> bytes(spec.headerBytes, 0xEE);
  if (spec.headerBytes == sizeof(BITMAPCOREHEADER)) {
    Put(bytes, 4, static_cast<WORD>(spec.width));
    Put(bytes, 6, static_cast<WORD>(spec.height));
    Put(bytes, 8, WORD{1});
    Put(bytes, 10, spec.bitsPerPixel);
  } else if (spec.headerBytes >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER header{spec.headerBytes,
                            spec.width,
                            spec.height,
                            1,
                            spec.bitsPerPixel,
                            spec.compression,
                            spec.imageBytes,
                            0,
                            0,
                            spec.colorsUsed,
                            0};
    Put(bytes, 0, header);
  }
  if (bytes.size() >= sizeof(DWORD)) Put(bytes, 0, spec.sizeField.value_or(spec.headerBytes));
  for (DWORD mask : spec.masks) {
    bytes.resize(bytes.size() + sizeof mask);
    Put(bytes, bytes.size() - sizeof mask, mask);
  }
  bytes.insert(bytes.end(), spec.colorTable.begin(), spec.colorTable.end());
  bytes.insert(bytes.end(), spec.bits.begin(), spec.bits.end());
  return bytes;
}

std::vector<BYTE> Quads(std::initializer_list<COLORREF> colors) {
  std::vector<BYTE> bytes;
  for (COLORREF color : colors) {
    bytes.insert(bytes.end(), {GetBValue(color), GetGValue(color), GetRValue(color), 0});
  }
  return bytes;
}

std::vector<BYTE> Triples(std::initializer_list<COLORREF> colors) {
  std::vector<BYTE> bytes;
  for (COLORREF color : colors) {
    bytes.insert(bytes.end(), {GetBValue(color), GetGValue(color), GetRValue(color)});
  }
  return bytes;
}

std::vector<BYTE> Rows(std::initializer_list<std::vector<BYTE>> rows) {
  std::vector<BYTE> bytes;
  for (const std::vector<BYTE>& row : rows) {
    bytes.insert(bytes.end(), row.begin(), row.end());
    bytes.resize(bytes.size() + (4 - row.size() % 4) % 4, 0);
  }
  return bytes;
}

GlobalBytes::GlobalBytes(std::span<const BYTE> bytes)
    : handle_(GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()))),
      data_(static_cast<BYTE*>(GlobalLock(handle_))) {
  if (data_ != nullptr) std::memcpy(data_, bytes.data(), bytes.size());
}

GlobalBytes::~GlobalBytes() {
  GlobalUnlock(handle_);
  GlobalFree(handle_);
}

HBITMAP DibFixture::Convert(const DibSpec& spec, UINT usage) {
  HDC screen = OpenScreen();
  HBITMAP bitmap = Convert(screen, spec, usage);
  CloseDisplayDC(screen);
  return bitmap;
}

HBITMAP DibFixture::Convert(HDC dc, const DibSpec& spec, UINT usage) {
  GlobalBytes dib(DibBytes(spec));
  auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
  return CreateDIBitmap(dc, header, CBM_INIT, dib.data() + BitsOffset(spec),
                        reinterpret_cast<const BITMAPINFO*>(header), usage);
}

std::vector<DWORD> DibFixture::Pixels(HBITMAP bitmap) {
  std::vector<DWORD> pixels;
  const Bitmap* found = FindGdiObject<Bitmap>(bitmap);
  if (found == nullptr) return pixels;
  for (int y = 0; y < found->pixels.height; ++y) {
    for (int x = 0; x < found->pixels.width; ++x) pixels.push_back(ReadPixel(found->pixels, x, y));
  }
  return pixels;
}

std::vector<COLORREF> DibFixture::Colors(HBITMAP bitmap) {
  std::vector<COLORREF> colors;
  const Bitmap* found = FindGdiObject<Bitmap>(bitmap);
  if (found == nullptr) return colors;
  for (DWORD pixel : Pixels(bitmap)) colors.push_back(DeviceToColor(found->pixels, pixel));
  return colors;
}

}  // namespace win16
