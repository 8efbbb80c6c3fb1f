// The saver window's procedure: square tiles of a small palette appear one by one at random
// cells on black, every TileTenths tenths of a second, until the screen is full; then the
// screen turns black and the tiles start again.
#pragma once

#include "frame/saver_procedures.h"
#include "tile_grid.h"

constexpr UINT kTileTimerId = 1;
constexpr int kTileColours = 8;

extern TileGrid Tiles;
extern HPALETTE TilePalette;
extern DWORD TileRandomState;
