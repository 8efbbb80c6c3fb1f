/*
 * Turns a described DIB into raw bytes, has CreateDIBitmap convert them, and reads the resulting
 * bitmap back as device pixels or colours. DibBytes and BitsOffset must agree on one layout
 * (header, masks, colour table, bits), because Convert finds the bits by that offset. Convert
 * copies the bytes into a locked global block that lives just for the call, so a bitmap cannot
 * count on the block afterwards.
 */
#include "dib_fixture.h"

#include <cstring>

#include "gdi/gdi_state.h"
#include "gdi/pixels.h"

namespace win16 {
namespace {

// Copies the value bytewise, so the offset need not be aligned; the caller must have sized the
// vector to hold offset plus the value.
template <class T>
void Put(std::vector<BYTE>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace

std::size_t BitsOffset(const TestDib& dib) {
  return dib.headerBytes + dib.masks.size() * sizeof(DWORD) + dib.colorTable.size();
}

std::vector<BYTE> DibBytes(const TestDib& dib) {
  std::vector<BYTE> bytes(dib.headerBytes, 0xEE);
  // A core header keeps its sizes in 16-bit fields, so wider values are cut to their low word. A
  // header size that is neither 12 nor at least 40 keeps its filler bytes.
  if (dib.headerBytes == sizeof(BITMAPCOREHEADER)) {
    Put(bytes, 4, static_cast<WORD>(dib.width));
    Put(bytes, 6, static_cast<WORD>(dib.height));
    Put(bytes, 8, WORD{1});
    Put(bytes, 10, dib.bitsPerPixel);
  } else if (dib.headerBytes >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER header{dib.headerBytes,
                            dib.width,
                            dib.height,
                            1,
                            dib.bitsPerPixel,
                            dib.compression,
                            dib.imageBytes,
                            0,
                            0,
                            dib.colorsUsed,
                            0};
    Put(bytes, 0, header);
  }
  // Written after the header so that an override replaces the real size: the field can lie while
  // the block keeps its layout.
  if (bytes.size() >= sizeof(DWORD)) Put(bytes, 0, dib.sizeField.value_or(dib.headerBytes));
  for (DWORD mask : dib.masks) {
    bytes.resize(bytes.size() + sizeof mask);
    Put(bytes, bytes.size() - sizeof mask, mask);
  }
  bytes.insert(bytes.end(), dib.colorTable.begin(), dib.colorTable.end());
  bytes.insert(bytes.end(), dib.bits.begin(), dib.bits.end());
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
    // The outer remainder turns a pad of 4 into 0: a 3-byte row gains 1 byte, a 4-byte row none.
    bytes.resize(bytes.size() + (4 - row.size() % 4) % 4, 0);
  }
  return bytes;
}

// handle_ is declared before data_, so the block exists by the time it is locked.
GlobalBytes::GlobalBytes(std::span<const BYTE> bytes)
    : handle_(GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()))),
      data_(static_cast<BYTE*>(GlobalLock(handle_))) {
  if (data_ != nullptr) std::memcpy(data_, bytes.data(), bytes.size());
}

GlobalBytes::~GlobalBytes() {
  GlobalUnlock(handle_);
  GlobalFree(handle_);
}

HBITMAP DibFixture::Convert(const TestDib& dib, UINT usage) {
  HDC screen = OpenScreen();
  HBITMAP bitmap = Convert(screen, dib, usage);
  CloseDisplayDC(screen);
  return bitmap;
}

HBITMAP DibFixture::Convert(HDC dc, const TestDib& dib, UINT usage) {
  GlobalBytes block(DibBytes(dib));
  auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block.data());
  return CreateDIBitmap(dc, header, CBM_INIT, block.data() + BitsOffset(dib),
                        reinterpret_cast<const BITMAPINFO*>(header), usage);
}

std::vector<DWORD> DibFixture::Pixels(HBITMAP bitmap) {
  std::vector<DWORD> pixels;
  Bitmap* found = FindGdiObject<Bitmap>(bitmap);
  // A handle that names no bitmap gives an empty list, which a test can tell from black pixels.
  if (found == nullptr) return pixels;
  const Surface& surface = found->Pixels();
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) pixels.push_back(ReadPixel(surface, x, y));
  }
  return pixels;
}

std::vector<COLORREF> DibFixture::Colors(HBITMAP bitmap) {
  std::vector<COLORREF> colors;
  Bitmap* found = FindGdiObject<Bitmap>(bitmap);
  if (found == nullptr) return colors;
  for (DWORD pixel : Pixels(bitmap)) colors.push_back(DeviceToColor(found->Pixels(), pixel));
  return colors;
}

}  // namespace win16
