/*
 * Runs the show from the window's messages. Creation reads the setting, lays out the grid and
 * starts the timer; each tick records one tile in Tiles and draws it straight away, and painting
 * redraws the recorded tiles. Tiles is therefore the record of what the screen should show, and
 * has to change before the drawing does. Messages not fully answered here go on to
 * DefaultSaverProc.
 */
#include "tile_show.h"

#include <algorithm>

#include "frame/saver_window.h"
#include "tessera_strings.h"

TileGrid Tiles;
HPALETTE TilePalette;
DWORD TileRandomState;

namespace {

constexpr PALETTEENTRY kTileColourTable[kTileColours] = {
    {231, 111, 81, 0}, {244, 162, 97, 0},  {233, 196, 106, 0}, {42, 157, 143, 0},
    {69, 123, 157, 0}, {138, 177, 125, 0}, {181, 101, 167, 0}, {106, 153, 208, 0},
};
constexpr UINT kMillisecondsPerTenth = 100;

// A linear congruential source; its upper bits serve as the numbers.
int RandomBelow(int bound) {
  // The state wraps at 32 bits. Its lowest bit merely alternates, hence the shift; the result runs
  // from 0 to bound - 1, and bound must not be 0.
  TileRandomState = TileRandomState * 22695477u + 1u;
  return static_cast<int>((TileRandomState >> 16) % static_cast<DWORD>(bound));
}

HPALETTE MakeTilePalette() {
  // Has the layout of a LOGPALETTE with room for all the entries, as LOGPALETTE itself declares
  // just one.
  struct {
    WORD version;
    WORD count;
    PALETTEENTRY entries[kTileColours];
  } palette{0x300, kTileColours, {}};
  std::ranges::copy(kTileColourTable, palette.entries);
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette));
}

// Selects and realises the tiles' palette in `dc`, when there is one.
void UseTilePalette(HDC dc) {
  if (TilePalette == 0) return;
  SelectPalette(dc, TilePalette, FALSE);
  RealizePalette(dc);
}

void DrawTile(HDC dc, int cell) {
  const RECT rect = TileRect(Tiles, cell);
  const BYTE colour = static_cast<BYTE>(Tiles.colours[cell] - 1);
  // PALETTEINDEX refers to the palette selected in `dc`, so UseTilePalette has to run first;
  // without a palette the same table supplies the RGB colour.
  const HBRUSH brush = CreateSolidBrush(TilePalette != 0 ? PALETTEINDEX(colour)
                                                         : RGB(kTileColourTable[colour].peRed,
                                                               kTileColourTable[colour].peGreen,
                                                               kTileColourTable[colour].peBlue));
  if (brush == 0) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

LRESULT OnCreate(HWND window) {
  LoadTesseraStrings();
  ReadTenthsSetting();
  TileRandomState = GetTickCount();
  RECT client;
  GetClientRect(window, &client);
  Tiles = LayOutTileGrid(client.right, client.bottom);
  TilePalette = MakeTilePalette();
  // The timer needs TileTenths already read: 5 tenths give 500 milliseconds. Without a timer no
  // tile would ever appear, so creation fails.
  if (SetTimer(window, kTileTimerId, TileTenths * kMillisecondsPerTenth, nullptr) == 0) return -1;
  return 0;
}

// A full screen turns black before the next round's first tile.
void OnTick(HWND window) {
  // Testing before placing leaves the full screen up for one interval and ensures an empty cell,
  // so RandomBelow never gets 0 below. The grid is emptied before UpdateWindow, whose immediate
  // repaint then finds no tiles to draw.
  if (TileGridFull(Tiles)) {
    EmptyTileGrid(Tiles);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  const int empty = static_cast<int>(Tiles.colours.size()) - Tiles.filled;
  const int cell =
      PlaceTile(Tiles, RandomBelow(empty), static_cast<BYTE>(RandomBelow(kTileColours)));
  const HDC dc = GetDC(window);
  // The tile is already in Tiles, so the next paint still shows it.
  if (dc == 0) return;
  UseTilePalette(dc);
  DrawTile(dc, cell);
  ReleaseDC(window, dc);
}

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  UseTilePalette(dc);
  for (const BYTE& colour : Tiles.colours) {
    if (colour != 0) DrawTile(dc, static_cast<int>(&colour - Tiles.colours.data()));
  }
  EndPaint(window, &paint);
}

LRESULT OnEraseBackground(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 1;
}

void OnDestroy(HWND window) {
  KillTimer(window, kTileTimerId);
  if (TilePalette != 0) DeleteObject(TilePalette);
  TilePalette = 0;
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (OnCreate(window) != 0) return -1;
      break;
    case WM_ERASEBKGND:
      return OnEraseBackground(window, wParam);
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_TIMER:
      if (wParam == kTileTimerId) OnTick(window);
      break;
    case WM_QUERYNEWPALETTE:
      // The repaint realises the palette again through UseTilePalette; erasing is left out because
      // the tiles keep their places.
      InvalidateRect(window, nullptr, FALSE);
      return 1;
    case WM_DESTROY:
      OnDestroy(window);
      break;
    default:
      break;
  }
  return DefaultSaverProc(window, message, wParam, lParam);
}
