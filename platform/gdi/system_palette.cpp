/*
 * Shares out the entries of the display's palette among logical palettes. RealizeInto first
 * releases claims, then fills one mapping in three passes: exact matches, free entries for the
 * colours left over, and the nearest entry in use for the rest. Each pass handles what the one
 * before left unmapped and sees the claims it made, so their order matters. PassiveMapping and
 * UpdateTranslation match against the entries in use without claiming any.
 */
#include "gdi/system_palette.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "gdi/color_match.h"

namespace win16 {

// The position is the pixel value at 4 bits, and InvertMask pairs entry i with 15 − i: black (0)
// with white (15), dark red (1) with cyan (14). Another order would change what inverting shows.
const std::array<PALETTEENTRY, 16> kSixteenColors{{
    {0, 0, 0, 0},
    {128, 0, 0, 0},
    {0, 128, 0, 0},
    {128, 128, 0, 0},
    {0, 0, 128, 0},
    {128, 0, 128, 0},
    {0, 128, 128, 0},
    {192, 192, 192, 0},
    {128, 128, 128, 0},
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {255, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 0, 255, 0},
    {0, 255, 255, 0},
    {255, 255, 255, 0},
}};

namespace {

bool IsExplicit(const PALETTEENTRY& entry) {
  return (entry.peFlags & PC_EXPLICIT) != 0;
}
// Entries that want an entry of the system palette to themselves.
bool IsNoCollapse(const PALETTEENTRY& entry) {
  return (entry.peFlags & (PC_NOCOLLAPSE | PC_RESERVED)) != 0;
}
// An explicit entry names a system entry in its low word.
BYTE ExplicitIndex(const SystemPalette& system, const PALETTEENTRY& entry) {
  // Red is the low byte and green the high one: 44 and 1 name 300, which wraps to entry 44 of 256
  // or 12 of 16. The size must not be zero, which callers check first.
  return static_cast<BYTE>((entry.peRed | entry.peGreen << 8) % system.size);
}

std::uint32_t ColorKey(Rgb color) {
  return static_cast<std::uint32_t>(color.red) << 16 | color.green << 8 | color.blue;
}

enum class FreeEntries : BYTE { Include, Exclude };

// Which kind of entry an exact colour prefers: a static one, then one that a palette holds,
// then a free one that happens to hold it.
enum class EntryTier : BYTE { Static, Claimed, Free };

EntryTier TierOf(const SystemPalette& system, int index) {
  if (IsStaticEntry(system, index)) return EntryTier::Static;
  return system.claims[index].serial != 0 ? EntryTier::Claimed : EntryTier::Free;
}

// System entries as matching candidates, in the order of their tiers.
struct SystemCandidates {
  explicit SystemCandidates(const SystemPalette& system, FreeEntries free) {
    colors.reserve(system.size);
    indices.reserve(system.size);
    for (EntryTier tier : {EntryTier::Static, EntryTier::Claimed, EntryTier::Free}) {
      if (tier == EntryTier::Free && free == FreeEntries::Exclude) break;
      for (int index = 0; index < system.size; ++index) {
        if (TierOf(system, index) != tier) continue;
        colors.push_back(ToRgb(system.entries[index]));
        indices.push_back(static_cast<BYTE>(index));
      }
    }
  }
  // Matchers answer with a position in colors, and indices turns it into a system entry. In a
  // fresh 8-bit palette without free entries, position 10 is entry 246.
  std::vector<Rgb> colors;
  std::vector<BYTE> indices;
};

void Claim(SystemPalette& system, int index, PaletteClaim claim) {
  // A claim that another palette holds is replaced; a static entry is left unclaimed without a
  // word.
  if (!IsStaticEntry(system, index)) system.claims[index] = claim;
}

int NextFreeEntry(const SystemPalette& system, int from) {
  for (int index = from; index < system.size; ++index) {
    if (TierOf(system, index) == EntryTier::Free) return index;
  }
  return -1;
}

constexpr int kUnmapped = -1;

// Entries that match a colour already in the system palette, and explicit ones.
void MapExactColors(SystemPalette& system, const Palette& palette, PaletteClaim self,
                    std::vector<int>& mapping) {
  SystemCandidates all(system, FreeEntries::Include);
  ExactColorIndex exact(all.colors);
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& entry = palette.entries[i];
    if (IsExplicit(entry)) {
      mapping[i] = ExplicitIndex(system, entry);
    } else if (!IsNoCollapse(entry)) {
      // Entries that must not collapse stay unmapped even when their colour is there, so that
      // TakeFreeEntries gives them an entry of their own.
      int found = exact.Find(ToRgb(entry));
      if (found < 0) continue;
      mapping[i] = all.indices[found];
      Claim(system, mapping[i], self);
    }
  }
}

// The remaining colours take free entries while there are any; returns whether a system entry
// took a new colour.
bool TakeFreeEntries(SystemPalette& system, const Palette& palette, PaletteClaim self,
                     std::vector<int>& mapping) {
  // Colours placed during this pass, which the exact pass ran too early to see. Three equal new
  // colours share one entry through it, while three no-collapse ones take an entry each.
  std::unordered_map<std::uint32_t, int> written;
  bool changed = false;
  int nextFree = 0;
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    if (mapping[i] != kUnmapped) continue;
    const PALETTEENTRY& entry = palette.entries[i];
    Rgb color = ToRgb(entry);
    bool shared = !IsNoCollapse(entry);
    if (shared) {
      auto found = written.find(ColorKey(color));
      if (found != written.end()) {
        mapping[i] = found->second;
        continue;
      }
    }
    // The search can resume where it stopped, because everything before is static or claimed and
    // this pass releases nothing.
    nextFree = NextFreeEntry(system, nextFree);
    // Colours left here, repeats of placed ones included, are mapped by MapToNearestInUse.
    if (nextFree < 0) break;
    PALETTEENTRY& target = system.entries[nextFree];
    changed = changed || !(ToRgb(target) == color);
    target = PALETTEENTRY{color.red, color.green, color.blue, 0};
    system.claims[nextFree] = self;
    mapping[i] = nextFree;
    if (shared) written.emplace(ColorKey(color), nextFree);
  }
  return changed;
}

void MapToNearestInUse(const SystemPalette& system, const Palette& palette,
                       std::vector<int>& mapping) {
  if (std::find(mapping.begin(), mapping.end(), kUnmapped) == mapping.end()) return;
  // Built after the other passes, so the entries this palette has just claimed are candidates too.
  // Free entries are left out, since a later realisation may overwrite them.
  SystemCandidates used(system, FreeEntries::Exclude);
  ColorMatcher nearest(used.colors);
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    if (mapping[i] == kUnmapped)
      mapping[i] = used.indices[nearest.Nearest(ToRgb(palette.entries[i]))];
  }
}

}  // namespace

bool IsStaticEntry(const SystemPalette& system, int index) {
  if (system.size <= 16) return true;
  return index < kStaticsAtEachEnd || index >= system.size - kStaticsAtEachEnd;
}

SystemPalette InitialSystemPalette(int bitsPerPixel) {
  SystemPalette system;
  // At other depths than 8 and 4 the size stays zero, which the functions here take to mean that
  // there is no palette.
  if (bitsPerPixel == 8) {
    system.size = 256;
    for (int i = 0; i < kStaticsAtEachEnd; ++i) {
      system.entries[i] = kStaticColors[i];
      system.entries[246 + i] = kStaticColors[kStaticsAtEachEnd + i];
    }
  } else if (bitsPerPixel == 4) {
    system.size = 16;
    std::copy(kSixteenColors.begin(), kSixteenColors.end(), system.entries.begin());
  }
  system.previous = system.entries;
  return system;
}

Palette DefaultPalette(const SystemPalette& system) {
  Palette palette;
  palette.entries.assign(kStaticColors.begin(), kStaticColors.end());
  palette.serial = kDefaultPaletteSerial;
  palette.mapping = PassiveMapping(system, palette);
  return palette;
}

RealizeOutcome RealizeInto(SystemPalette& system, Palette& palette, HPALETTE handle,
                           Realization mode) {
  if (system.size == 0 || palette.entries.empty()) return {};
  const bool foreground = mode == Realization::Foreground;
  const auto& settled = system.settled;
  // The serial is compared as well as the handle, because a new palette may get a deleted one's
  // handle.
  if (settled && settled->palette == handle && settled->serial == palette.serial &&
      settled->foreground == foreground) {
    return {};
  }
  const std::array<PALETTEENTRY, 256> before = system.entries;
  const std::array<PaletteClaim, 256> claimsBefore = system.claims;
  PaletteClaim self{handle, palette.serial};
  // A foreground palette clears all claims, a background one only its own. The colours stay in the
  // released entries, so the exact pass can find them again.
  ReleaseClaims(system, [&](const PaletteClaim& claim) {
    return foreground || claim.serial == palette.serial;
  });

  std::vector<int> mapping(palette.entries.size(), kUnmapped);
  // Exact matches are claimed before free entries are handed out; otherwise a free entry already
  // holding a wanted colour could be overwritten.
  MapExactColors(system, palette, self, mapping);
  bool changed = TakeFreeEntries(system, palette, self, mapping);
  MapToNearestInUse(system, palette, mapping);

  RealizeOutcome outcome;
  outcome.systemChanged = changed;
  // On a first realisation the sizes differ, so every entry counts as newly mapped.
  bool wasRealized = palette.mapping.size() == mapping.size();
  for (std::size_t i = 0; i < mapping.size(); ++i) {
    if (!wasRealized || palette.mapping[i] != mapping[i]) ++outcome.newlyMapped;
  }
  palette.mapping.assign(mapping.begin(), mapping.end());
  if (changed && !system.announcing) system.previous = before;
  const bool claimsKept = std::equal(
      claimsBefore.begin(), claimsBefore.end(), system.claims.begin(),
      [](const auto& a, const auto& b) { return a.palette == b.palette && a.serial == b.serial; });
  const bool entriesKept = std::memcmp(before.data(), system.entries.data(), sizeof before) == 0;
  // A palette never realised before maps entries anew the first time, so it can settle on the
  // second call at the earliest, and a third then returns early.
  if (outcome.newlyMapped == 0 && claimsKept && entriesKept) {
    system.settled = SystemPalette::Settled{handle, palette.serial, foreground};
  } else {
    system.settled.reset();
  }
  return outcome;
}

std::vector<BYTE> PassiveMapping(const SystemPalette& system, const Palette& palette) {
  std::vector<BYTE> mapping;
  if (system.size == 0) return mapping;
  SystemCandidates used(system, FreeEntries::Exclude);
  ColorMatcher nearest(used.colors);
  for (const PALETTEENTRY& entry : palette.entries) {
    mapping.push_back(IsExplicit(entry) ? ExplicitIndex(system, entry)
                                        : used.indices[nearest.Nearest(ToRgb(entry))]);
  }
  return mapping;
}

std::vector<BYTE> CurrentMapping(const SystemPalette& system, const Palette& palette) {
  // Equal sizes mean the palette has been realised; until then its mapping is empty and is worked
  // out without storing it.
  if (palette.mapping.size() == palette.entries.size()) return palette.mapping;
  return PassiveMapping(system, palette);
}

std::array<BYTE, 256> UpdateTranslation(const SystemPalette& system) {
  std::array<BYTE, 256> translation;
  for (int i = 0; i < 256; ++i) translation[i] = static_cast<BYTE>(i);
  if (system.size == 0) return translation;
  SystemCandidates used(system, FreeEntries::Exclude);
  ColorMatcher nearest(used.colors);
  for (int i = 0; i < system.size; ++i) {
    Rgb shown = ToRgb(system.previous[i]);
    // Only pixels whose entry changed colour move. If entry 40 was red and is now blue, pixels of
    // 40 go to the entry in use nearest to red.
    if (!(shown == ToRgb(system.entries[i]))) translation[i] = used.indices[nearest.Nearest(shown)];
  }
  return translation;
}

void ShowSystemPalette(const SystemPalette& system, Surface& screen) {
  // Clearing first leaves the entries past the system palette's size at zero.
  screen.palette = {};
  for (int i = 0; i < system.size; ++i) {
    const PALETTEENTRY& entry = system.entries[i];
    screen.palette[i] = RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0};
  }
}

}  // namespace win16
