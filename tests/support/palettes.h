// Palettes of other programs, for tests of how the module shares the system palette with them.
#pragma once

#include <vector>

#include "win16/windows.h"

namespace win16 {

// A palette of 236 colours that none of the static ones matches, so that realised in the
// foreground it takes every free entry; `blue` tells two such palettes apart.
HPALETTE FullPalette(BYTE blue);
// Another program realising `palette` on the screen, in the foreground or the background.
void RealizeOnScreen(HPALETTE palette, BOOL background);
// The system palette's 256 entries as they are now.
std::vector<PALETTEENTRY> SystemPaletteNow();
bool SameEntries(const std::vector<PALETTEENTRY>& a, const std::vector<PALETTEENTRY>& b);

}  // namespace win16
