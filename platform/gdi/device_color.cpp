// Turning colours into the pixels of the screen's format and back.
#include <climits>

#include "gdi/gdi_state.h"

namespace win16 {
namespace {

// A COLORREF whose top byte is exactly 1 carries a palette index in its low word instead of colour
// components.
constexpr DWORD kPaletteIndexFlag = 0x01000000;

// Red and blue trade places here, since a COLORREF keeps red lowest: red 0x12, green 0x34, blue
// 0x56 is the COLORREF 0x563412 but the pixel 0x123456.
DWORD PackDirect(BYTE red, BYTE green, BYTE blue) {
  return static_cast<DWORD>(blue) | (static_cast<DWORD>(green) << 8) |
         (static_cast<DWORD>(red) << 16);
}

int DistanceSquared(const PALETTEENTRY& entry, COLORREF color) {
  int red = entry.peRed - GetRValue(color);
  int green = entry.peGreen - GetGValue(color);
  int blue = entry.peBlue - GetBValue(color);
  return red * red + green * green + blue * blue;
}

// Scans the static entries of the system palette and no others. The strict comparison gives a tie
// to the lowest index, and with no static entry the result is 0.
BYTE NearestStaticColor(COLORREF color) {
  const SystemPalette& palette = Gdi().systemPalette;
  int best = 0;
  int bestDistance = INT_MAX;
  for (int index = 0; index < palette.size; ++index) {
    if (!IsStaticEntry(palette, index)) continue;
    int distance = DistanceSquared(palette.entries[index], color);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return static_cast<BYTE>(best);
}

// The colour of entry `index` of the palette selected in `dc`; entry 0 for an index past its
// end, as the platform did.
COLORREF SelectedPaletteColor(const DeviceContext& dc, WORD index) {
  const Palette* palette = FindGdiObject<Palette>(dc.palette);
  if (palette == nullptr || palette->entries.empty()) return RGB(0, 0, 0);
  const PALETTEENTRY& entry = palette->entries[index < palette->entries.size() ? index : 0];
  return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

}  // namespace

DWORD ColorToDevice(const DeviceContext& dc, COLORREF color) {
  bool paletteIndex = (color & 0xFF000000) == kPaletteIndexFlag;
  if (TargetBitsPerPixel(dc) <= 8) {
    if (paletteIndex) return PaletteIndexToDevice(dc, LOWORD(color));
    return NearestStaticColor(color & 0x00FFFFFF);
  }
  // Direct pixels hold the colour itself, so an index must first be turned into the selected
  // palette's colour; packed as it stands, its low bytes would pass for red and green.
  if (paletteIndex) color = SelectedPaletteColor(dc, LOWORD(color));
  return PackDirect(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF DeviceToColor(const Surface& surface, DWORD pixel) {
  if (surface.Indexed()) {
    // The mask keeps the lookup within entries 0 to 255, whatever the higher bits of the pixel
    // hold.
    const PALETTEENTRY& entry = Gdi().systemPalette.entries[pixel & 0xFF];
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
  }
  // Undoes PackDirect; the top byte of a 32-bit pixel is dropped.
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

}  // namespace win16
