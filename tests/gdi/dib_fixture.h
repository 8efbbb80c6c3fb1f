// DIBs written byte by byte for the conversion tests, handed over in locked global memory
// blocks of exactly their size, as a program hands them over.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "gdi_fixture.h"

namespace win16 {

struct TestDib {
  TestDib(LONG width, LONG height, WORD bitsPerPixel)
      : width(width), height(height), bitsPerPixel(bitsPerPixel) {}
  TestDib& HeaderBytes(DWORD bytes) { return Set(headerBytes, bytes); }
  TestDib& SizeField(DWORD size) { return Set(sizeField, size); }
  TestDib& Compression(DWORD kind) { return Set(compression, kind); }
  TestDib& ColorsUsed(DWORD count) { return Set(colorsUsed, count); }
  TestDib& ImageBytes(DWORD bytes) { return Set(imageBytes, bytes); }
  TestDib& Masks(std::vector<DWORD> fields) { return Set(masks, std::move(fields)); }
  TestDib& Table(std::vector<BYTE> entries) { return Set(colorTable, std::move(entries)); }
  TestDib& Bits(std::vector<BYTE> bytes) { return Set(bits, std::move(bytes)); }

  LONG width;
  LONG height;
  WORD bitsPerPixel;
  DWORD headerBytes = sizeof(BITMAPINFOHEADER);  // 12 writes a core header
  std::optional<DWORD> sizeField;                // what the size field says, when not headerBytes
  DWORD compression = BI_RGB;
  DWORD colorsUsed = 0;
  DWORD imageBytes = 0;
  std::vector<DWORD> masks;      // right after the first 40 bytes
  std::vector<BYTE> colorTable;  // entries as written
  std::vector<BYTE> bits;

 private:
  template <class Field, class Value>
  TestDib& Set(Field& field, Value value) {
    field = std::move(value);
    return *this;
  }
};

// The header (filled up to its size with 0xEE), masks, colour table and bits in one piece.
std::vector<BYTE> DibBytes(const TestDib& dib);
std::size_t BitsOffset(const TestDib& dib);

// Colour table entries blue first: 4 bytes each, or 3 for a core header.
std::vector<BYTE> Quads(std::initializer_list<COLORREF> colors);
std::vector<BYTE> Triples(std::initializer_list<COLORREF> colors);
// Rows of bytes as given, each padded with zeros to a multiple of four.
std::vector<BYTE> Rows(std::initializer_list<std::vector<BYTE>> rows);

// A locked global block holding exactly `bytes`; freed at the end of the scope.
class GlobalBytes {
 public:
  explicit GlobalBytes(std::span<const BYTE> bytes);
  ~GlobalBytes();
  GlobalBytes(const GlobalBytes&) = delete;
  GlobalBytes& operator=(const GlobalBytes&) = delete;
  BYTE* data() const { return data_; }

 private:
  HGLOBAL handle_;
  BYTE* data_;
};

class DibFixture : public GdiFixture {
 protected:
  // CreateDIBitmap on a screen context of the DIB in one block, header and info the same.
  HBITMAP Convert(const TestDib& dib, UINT usage = DIB_RGB_COLORS);
  HBITMAP Convert(HDC dc, const TestDib& dib, UINT usage = DIB_RGB_COLORS);
  // What a person sees of the bitmap, top row first.
  std::vector<COLORREF> Colors(HBITMAP bitmap);
  // The device pixels of the bitmap, top row first.
  std::vector<DWORD> Pixels(HBITMAP bitmap);
};

}  // namespace win16
