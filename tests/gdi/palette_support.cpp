/*
 * Builds logical palettes for the palette tests. The colour form turns each COLORREF into an entry
 * without flags and passes the list to the entry form, which packs it into a LOGPALETTE for
 * CreatePalette.
 */
#include "palette_support.h"

#include <cstring>

namespace win16 {

HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
  std::vector<BYTE> record(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(logical->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
  return CreatePalette(logical);
}

HPALETTE MakePalette(std::initializer_list<COLORREF> colors) {
  std::vector<PALETTEENTRY> entries;
  for (COLORREF color : colors) {
    entries.push_back({GetRValue(color), GetGValue(color), GetBValue(color), 0});
  }
  return MakePalette(entries);
}

std::vector<PALETTEENTRY> DistinctColors(int count, BYTE blue) {
  std::vector<PALETTEENTRY> entries;
  for (int i = 0; i < count; ++i) {
    // Red alone tells the colours apart, so count must not exceed 256.
    entries.push_back({static_cast<BYTE>(i), static_cast<BYTE>(i * 3), blue, 0});
  }
  return entries;
}

}  // namespace win16
