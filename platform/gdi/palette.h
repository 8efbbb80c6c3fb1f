// Logical palettes and the system palette.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "win16/gdi.h"

namespace win16 {

struct DeviceContext;
class DeviceColors;

struct Palette {
  std::vector<PALETTEENTRY> entries;
  // The system-palette index of each entry as last realised; empty until the first
  // realisation.
  std::vector<BYTE> mapping;
  // Tells this palette's claims on the system palette from those of an earlier palette that
  // had the same handle.
  std::uint32_t serial = 0;
  // How colours match this palette as realised; rebuilt when the realised colours change.
  std::shared_ptr<DeviceColors> matchCache;
};

// Who holds an entry of the system palette; a zero serial means nobody.
struct PaletteClaim {
  HPALETTE palette = 0;
  std::uint32_t serial = 0;
};

// The display's palette: 256 entries at 8 bits per pixel (the 20 static colours at both ends,
// 236 for realised logical palettes), 16 fixed colours at 4 bits, none at 24 and 32.
struct SystemPalette {
  int size = 0;
  std::array<PALETTEENTRY, 256> entries{};
  // Which logical palette holds each free entry. Static entries are never claimed.
  std::array<PaletteClaim, 256> claims{};
  // The entries as they stood before the change now being announced: what UpdateColors maps
  // the screen's pixels from.
  std::array<PALETTEENTRY, 256> previous{};
  // While WM_PALETTECHANGED goes round, the further changes that windows make in answer
  // belong to the same announcement.
  bool announcing = false;
  std::uint32_t nextSerial = 2;
  // The palette (and whether in the foreground) whose last realisation left every entry, claim
  // and mapping as it found them. Realising it so again changes nothing, until something else
  // changes the system palette, which clears this.
  struct Settled {
    HPALETTE palette = 0;
    std::uint32_t serial = 0;
    bool foreground = false;
  };
  std::optional<Settled> settled;
};

// The serial of the stock default palette; palettes made later count on from the system
// palette's nextSerial.
constexpr std::uint32_t kDefaultPaletteSerial = 1;

SystemPalette InitialSystemPalette(int bitsPerPixel);
// The stock DEFAULT_PALETTE: the 20 static colours, realised.
Palette DefaultPalette(const SystemPalette& system);
// Entries that no logical palette may take: all 16 at 4 bits, the first and last ten at 8.
bool IsStaticEntry(const SystemPalette& system, int index);

// The system-palette index that entry `index` of the palette selected in `dc` stands for
// (PALETTEINDEX colours on an indexed screen); entry 0 for an index past the palette's end.
DWORD PaletteIndexToDevice(const DeviceContext& dc, WORD index);

}  // namespace win16
