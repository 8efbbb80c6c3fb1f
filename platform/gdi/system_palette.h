// The system palette: its fixed colours, how logical palettes are realised into it, and what
// the screen's pixels become when it changes.
#pragma once

#include <array>
#include <vector>

#include "core/surface.h"
#include "gdi/palette.h"
#include "gdi/static_colors.h"

namespace win16 {

// The fixed colours of a 16-colour display.
extern const std::array<PALETTEENTRY, 16> kSixteenColors;

enum class Realization : BYTE { Foreground, Background };

struct RealizeOutcome {
  UINT newlyMapped = 0;        // entries that now map to another system entry than before
  bool systemChanged = false;  // some system entry took a new colour
};

// Maps `palette` (whose handle is `handle`) into `system` and records the mapping in it.
// A foreground realisation first takes back every free entry that other palettes hold; a
// background one uses only entries nobody holds. Either way a colour already in the system
// palette reuses its entry, other colours take free entries in turn, and what finds no free
// entry goes to the nearest colour in use.
RealizeOutcome RealizeInto(SystemPalette& system, Palette& palette, HPALETTE handle,
                           Realization mode);

// What the entries of a palette stand for in `system` without realising it: each goes to its
// own colour where that is in use, else to the nearest colour in use.
std::vector<BYTE> PassiveMapping(const SystemPalette& system, const Palette& palette);

// The palette's mapping as last realised, or its passive mapping while it has none.
std::vector<BYTE> CurrentMapping(const SystemPalette& system, const Palette& palette);

// Gives up the entries claimed by palettes for which `gone(claim)` holds.
template <class Gone>
void ReleaseClaims(SystemPalette& system, Gone gone) {
  for (PaletteClaim& claim : system.claims) {
    if (claim.serial == 0 || !gone(claim)) continue;
    claim = PaletteClaim{};
    system.settled.reset();
  }
}

// For each pixel value: the entry in use now nearest to the colour it showed before the
// change now being announced.
std::array<BYTE, 256> UpdateTranslation(const SystemPalette& system);

// Puts the system palette where the host looks for it.
void ShowSystemPalette(const SystemPalette& system, Surface& screen);

}  // namespace win16
