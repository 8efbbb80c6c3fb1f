#include "show/picture_decoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr WORD kPaletteVersion = 0x300;
constexpr WORD kCubeEntries = 256;

template <class T>
T ReadField(const BYTE* dib, std::size_t offset) {
  T value;
  std::memcpy(&value, dib + offset, sizeof value);
  return value;
}

DWORD HeaderSize(const BYTE* dib) {
  return ReadField<DWORD>(dib, 0);
}
bool HasCoreHeader(const BYTE* dib) {
  return HeaderSize(dib) == kCoreHeaderSize;
}

WORD BitCount(const BYTE* dib) {
  return HasCoreHeader(dib) ? ReadField<WORD>(dib, offsetof(BITMAPCOREHEADER, bcBitCount))
                            : ReadField<WORD>(dib, offsetof(BITMAPINFOHEADER, biBitCount));
}

WORD ColorEntryBytes(const BYTE* dib) {
  return HasCoreHeader(dib) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
}

// Whether the block that holds the DIB holds its header fields and its whole colour table, so
// that a short or damaged block is never read past its end.
bool HeaderAndTableReadable(const BYTE* dib) {
  if (IsBadReadPtr(dib, sizeof(DWORD))) return false;
  const DWORD fields = HasCoreHeader(dib) ? kCoreHeaderSize : sizeof(BITMAPINFOHEADER);
  if (IsBadReadPtr(dib, static_cast<UINT>(fields))) return false;
  // Wider than the fields: a count of up to 65535 entries overflows the 16-bit table size, and
  // a header size near 4 GB would wrap a 32-bit sum back into range.
  const std::uint64_t extent =
      std::uint64_t{HeaderSize(dib)} + std::uint64_t{DibColorCount(dib)} * ColorEntryBytes(dib);
  return extent <= 0xFFFF && !IsBadReadPtr(dib, static_cast<UINT>(extent));
}

// A zero-filled palette record for `count` entries in movable global memory, or 0.
HGLOBAL AllocatePaletteRecord(WORD count) {
  return GlobalAlloc(GHND, sizeof(LOGPALETTE) + (count - 1) * sizeof(PALETTEENTRY));
}

void FillFromColorTable(LOGPALETTE* record, const BYTE* dib, WORD count) {
  const BYTE* entry = dib + HeaderSize(dib);
  for (WORD i = 0; i < count; ++i, entry += ColorEntryBytes(dib)) {
    // The table stores blue first; the palette stores red first.
    record->palPalEntry[i] = PALETTEENTRY{entry[2], entry[1], entry[0], 0};
  }
}

// 3-3-2 colour cube, red varying fastest.
void FillColorCube(LOGPALETTE* record) {
  for (WORD i = 0; i < kCubeEntries; ++i) {
    record->palPalEntry[i] =
        PALETTEENTRY{static_cast<BYTE>((i % 8) * 32), static_cast<BYTE>(((i / 8) % 8) * 32),
                     static_cast<BYTE>((i / 64) * 64), 0};
  }
}

HPALETTE CreatePaletteFromRecord(HGLOBAL memory, WORD count, const BYTE* dib, bool cube) {
  auto* record = static_cast<LOGPALETTE*>(GlobalLock(memory));
  HPALETTE palette = 0;
  if (record != nullptr) {
    record->palVersion = kPaletteVersion;
    record->palNumEntries = count;
    if (cube) {
      FillColorCube(record);
    } else {
      FillFromColorTable(record, dib, count);
    }
    palette = CreatePalette(record);
    GlobalUnlock(memory);
  }
  GlobalFree(memory);
  return palette;
}

}  // namespace

WORD DibColorCount(const BYTE* dib) {
  WORD bitCount = BitCount(dib);
  if (!HasCoreHeader(dib)) {
    DWORD used = ReadField<DWORD>(dib, offsetof(BITMAPINFOHEADER, biClrUsed));
    if (used != 0) return LOWORD(used);
  }
  return bitCount <= 8 ? static_cast<WORD>(1u << bitCount) : 0;
}

WORD DibColorTableBytes(const BYTE* dib) {
  return static_cast<WORD>(DibColorCount(dib) * ColorEntryBytes(dib));
}

HPALETTE CreateDibPalette(const BYTE* dib) {
  if (dib == nullptr || !HeaderAndTableReadable(dib)) return 0;
  WORD count = DibColorCount(dib);
  if (count == 0 && BitCount(dib) != 24) return 0;
  bool cube = count == 0;
  if (cube) count = kCubeEntries;
  HGLOBAL memory = AllocatePaletteRecord(count);
  if (memory == 0) return 0;
  return CreatePaletteFromRecord(memory, count, dib, cube);
}

HBITMAP CreateBitmapFromDib(const BYTE* dib, HPALETTE palette, UINT usage) {
  if (dib == nullptr || !HeaderAndTableReadable(dib)) return 0;
  HDC screen = GetDC(0);
  if (screen == 0) return 0;
  HPALETTE previous = 0;
  if (palette != 0) {
    previous = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
  }
  // Formed in 32 bits: the bits of a stored picture lie far beyond its first 64 KB.
  const BYTE* bits = dib + HeaderSize(dib) + DibColorTableBytes(dib);
  auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
  HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, bits,
                                  reinterpret_cast<const BITMAPINFO*>(dib), usage);
  if (palette != 0 && previous != 0) SelectPalette(screen, previous, FALSE);
  ReleaseDC(0, screen);
  return bitmap;
}
