/*
 * Builds a full palette, realises it on the screen as another program would, and reads the system
 * palette back for comparison.
 */
#include "support/palettes.h"

#include <cstring>

namespace win16 {

HPALETTE FullPalette(BYTE blue) {
  constexpr int kEntries = 236;
  // LOGPALETTE already holds one entry, so only 235 more are added.
  std::vector<BYTE> record(sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = kEntries;
  for (int i = 0; i < kEntries; ++i) {
    // Entry 100, for instance, has red 100 and green 50.
    logical->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i / 2), blue, 0};
  }
  return CreatePalette(logical);
}

void RealizeOnScreen(HPALETTE palette, BOOL background) {
  HDC screen = GetDC(0);
  SelectPalette(screen, palette, background);
  RealizePalette(screen);
  ReleaseDC(0, screen);
}

std::vector<PALETTEENTRY> SystemPaletteNow() {
  std::vector<PALETTEENTRY> entries(256);
  HDC screen = GetDC(0);
  GetSystemPaletteEntries(screen, 0, 256, entries.data());
  ReleaseDC(0, screen);
  return entries;
}

bool SameEntries(const std::vector<PALETTEENTRY>& a, const std::vector<PALETTEENTRY>& b) {
  // The sizes are compared first, so memcmp never reads past the shorter vector.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

}  // namespace win16
