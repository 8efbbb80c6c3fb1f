/*
 * Turns colours into device pixels through a context's palette, keeping the costly search
 * structures with that palette. DeviceColorsOf gathers what the entries show now and replaces the
 * cached DeviceColors only if that or the screen depth differs. On indexed screens, whichever of
 * PixelsOf and Inverse runs first builds the matcher both use; at true colour PixelsOf packs
 * without searching.
 */
#include "gdi/dib_colors.h"

#include <algorithm>

#include "gdi/gdi_state.h"
#include "gdi/system_palette.h"

namespace win16 {

DeviceColors::DeviceColors(int bitsPerPixel, std::vector<Rgb> colors, std::vector<BYTE> pixels)
    : bitsPerPixel_(bitsPerPixel), colors_(std::move(colors)), pixels_(std::move(pixels)) {}

DWORD DeviceColors::Pixel(Rgb color) {
  DWORD pixel;
  PixelsOf({&color, 1}, {&pixel, 1});
  return pixel;
}

void DeviceColors::PixelsOf(std::span<const Rgb> colors, std::span<DWORD> pixels) {
  if (!Indexed()) {
    std::transform(colors.begin(), colors.end(), pixels.begin(), PackTrueColor);
    return;
  }
  if (!matcher_) matcher_.emplace(colors_);
  std::vector<int> nearest(colors.size());
  matcher_->NearestOfEach(colors, nearest);
  // The matcher answers with a position in `colors_`; `pixels_` turns it into the system entry to
  // write.
  for (std::size_t i = 0; i < colors.size(); ++i) pixels[i] = pixels_[nearest[i]];
}

DWORD DeviceColors::EntryPixel(WORD index) const {
  std::size_t entry = index < colors_.size() ? index : 0;
  return Indexed() ? pixels_[entry] : PackTrueColor(colors_[entry]);
}

const InverseColorMap& DeviceColors::Inverse() {
  if (!inverse_) {
    if (!matcher_) matcher_.emplace(colors_);
    inverse_.emplace(*matcher_, pixels_);
  }
  return *inverse_;
}

// The palette's cache owns the result, so a later call that finds changed colours may destroy the
// object behind an earlier reference.
DeviceColors& DeviceColorsOf(const DeviceContext& dc) {
  GdiState& gdi = Gdi();
  Palette* palette = FindGdiObject<Palette>(dc.palette);
  if (palette == nullptr) palette = FindGdiObject<Palette>(gdi.stock[DEFAULT_PALETTE]);
  const SystemPalette& system = gdi.systemPalette;
  int bitsPerPixel = Ctx().host->Screen().bitsPerPixel;

  std::vector<Rgb> colors;
  std::vector<BYTE> pixels;
  if (system.size == 0) {
    for (const PALETTEENTRY& entry : palette->entries) colors.push_back(ToRgb(entry));
  } else {
    pixels = CurrentMapping(system, *palette);
    for (BYTE pixel : pixels) colors.push_back(ToRgb(system.entries[pixel]));
  }
  std::shared_ptr<DeviceColors>& cache = palette->matchCache;
  if (!cache || !cache->Describes(bitsPerPixel, colors, pixels)) {
    cache = std::make_shared<DeviceColors>(bitsPerPixel, std::move(colors), std::move(pixels));
  }
  return *cache;
}

}  // namespace win16
