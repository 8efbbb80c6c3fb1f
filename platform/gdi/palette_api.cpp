// Logical palettes: making them, selecting and realising them in device contexts, and what
// the screen and programs learn when the system palette changes.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gdi/color_match.h"
#include "gdi/draw_target.h"
#include "gdi/gdi_state.h"
#include "gdi/system_palette.h"
#include "kernel/memory_blocks.h"

namespace win16 {
namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr std::size_t kEntriesOffset = offsetof(LOGPALETTE, palPalEntry);
// What GetNearestPaletteIndex answers for a handle that is no palette.
constexpr UINT kNoPaletteIndex = 0xFFFF;

Palette* SelectedPalette(const DeviceContext& dc) {
  Palette* palette = FindGdiObject<Palette>(dc.palette);
  return palette != nullptr ? palette : FindGdiObject<Palette>(Gdi().stock[DEFAULT_PALETTE]);
}

// A palette is realised in the foreground when it was selected so and its context belongs to
// the active window or one of its children. Contexts of no window (the screen, memory) have no
// window to compete with.
Realization RealizationFor(const DeviceContext& dc, HDC handle) {
  if (dc.paletteInBackground) return Realization::Background;
  HWND window = DisplayDCWindow(handle);
  if (window == 0) return Realization::Foreground;
  return Gdi().windowHooks.takesPaletteForeground(window) ? Realization::Foreground
                                                          : Realization::Background;
}

// Claims of palettes deleted since they were realised are given up. A palette's claims mostly
// lie together, so the palette last found live is not looked up again.
void ForgetDeletedPalettes(SystemPalette& system) {
  PaletteClaim live;
  ReleaseClaims(system, [&](const PaletteClaim& claim) {
    if (claim.palette == live.palette && claim.serial == live.serial) return false;
    const Palette* palette = FindGdiObject<Palette>(claim.palette);
    if (palette == nullptr || palette->serial != claim.serial) return true;
    live = claim;
    return false;
  });
}

void PresentWholeScreen(Surface& screen) {
  Ctx().host->Present(
      RECT{0, 0, static_cast<SHORT>(screen.width), static_cast<SHORT>(screen.height)});
}

// Every top-level window hears of the change. Realisations that windows make in answer belong
// to the same change, so UpdateColors keeps mapping from the colours before it.
void AnnounceChange(SystemPalette& system, HWND changer) {
  struct Announcing {
    explicit Announcing(SystemPalette& s) : system(s), outermost(!s.announcing) {
      system.announcing = true;
    }
    ~Announcing() {
      if (outermost) system.announcing = false;
    }
    SystemPalette& system;
    bool outermost;
  } announcing(system);
  Gdi().windowHooks.systemPaletteChanged(changer);
}

}  // namespace

DWORD PaletteIndexToDevice(const DeviceContext& dc, WORD index) {
  const SystemPalette& system = Gdi().systemPalette;
  const Palette& palette = *SelectedPalette(dc);
  if (system.size == 0) return 0;
  std::vector<BYTE> mapping = CurrentMapping(system, palette);
  return mapping[index < mapping.size() ? index : 0];
}

}  // namespace win16

using namespace win16;

HPALETTE CreatePalette(const LOGPALETTE* record) {
  if (Ctx().faults.Hit(Fault::CreatePalette) || record == nullptr) return 0;
  // A record in memory the kernel handed out is read only within its block; programs may also
  // pass records of their own.
  std::size_t available = BytesAvailableAt(record);
  if (available != 0 && available < kEntriesOffset) return 0;
  LOGPALETTE head;
  std::memcpy(&head, record, kEntriesOffset);
  if (head.palVersion != kPaletteVersion || head.palNumEntries == 0) return 0;
  std::size_t entryBytes = head.palNumEntries * sizeof(PALETTEENTRY);
  if (available != 0 && available - kEntriesOffset < entryBytes) return 0;

  Palette palette;
  palette.entries.resize(head.palNumEntries);
  std::memcpy(palette.entries.data(), reinterpret_cast<const BYTE*>(record) + kEntriesOffset,
              entryBytes);
  palette.serial = Gdi().systemPalette.nextSerial++;
  return AddGdiObject(GdiObject{std::move(palette)});
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr || FindGdiObject<Palette>(palette) == nullptr) return 0;
  HPALETTE previous = context->palette;
  context->palette = palette;
  context->paletteInBackground = background != FALSE;
  return previous;
}

UINT RealizePalette(HDC dc) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr) return 0;
  SystemPalette& system = Gdi().systemPalette;
  if (system.size == 0) return 0;
  ForgetDeletedPalettes(system);
  RealizeOutcome outcome = RealizeInto(system, *SelectedPalette(*context), context->palette,
                                       RealizationFor(*context, dc));
  if (outcome.systemChanged) {
    Surface& screen = Ctx().host->Screen();
    ShowSystemPalette(system, screen);
    PresentWholeScreen(screen);
    AnnounceChange(system, DisplayDCWindow(dc));
  }
  return outcome.newlyMapped;
}

int UpdateColors(HDC dc) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr) return FALSE;
  const SystemPalette& system = Gdi().systemPalette;
  if (context->kind != DcKind::Display || system.size == 0) return TRUE;
  std::array<BYTE, 256> translation = UpdateTranslation(system);
  DrawTarget target(*context);
  Surface& screen = target.surface();
  for (const Box& box : target.clip()) {
    for (int y = box.top; y < box.bottom; ++y) {
      screen.ForEachBand(box.left, box.right, [&](int left, int right) {
        BYTE* run = screen.At(left, y);
        for (int x = 0; x < right - left; ++x) run[x] = translation[run[x]];
      });
    }
    target.MarkChanged(box);
  }
  return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  const Palette* found = FindGdiObject<Palette>(palette);
  if (found == nullptr) return kNoPaletteIndex;
  std::vector<Rgb> colors;
  for (const PALETTEENTRY& entry : found->entries) colors.push_back(ToRgb(entry));
  return static_cast<UINT>(NearestByScan(colors, ToRgb(color)));
}

UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries) {
  const Palette* found = FindGdiObject<Palette>(palette);
  if (found == nullptr) return 0;
  UINT size = static_cast<UINT>(found->entries.size());
  if (entries == nullptr) return size;
  if (first >= size) return 0;
  UINT copied = std::min<UINT>(count, size - first);
  std::copy_n(found->entries.begin() + first, copied, entries);
  return copied;
}

UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY* entries) {
  if (FindDC(dc) == nullptr) return 0;
  const SystemPalette& system = Gdi().systemPalette;
  UINT size = static_cast<UINT>(system.size);
  if (entries == nullptr) return size;
  if (first >= size) return 0;
  UINT copied = std::min<UINT>(count, size - first);
  std::copy_n(system.entries.begin() + first, copied, entries);
  return copied;
}
