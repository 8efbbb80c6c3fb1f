// The grid the tiles fill: which cells hold a tile, and of which colour.
#pragma once

#include <vector>

#include "win16/windows.h"

constexpr int kTileCell = 40;  // pixels a cell spans each way
constexpr int kTileGap = 2;    // black left round each tile inside its cell

struct TileGrid {
  int columns = 0;
  int rows = 0;
  RECT area{};                // the cells together, centred on the screen
  std::vector<BYTE> colours;  // one per cell, row by row: 0 for none, else colour index + 1
  int filled = 0;
};

// Cells of kTileCell pixels over a width x height client area, at least one, all empty.
TileGrid LayOutTileGrid(int width, int height);
bool TileGridFull(const TileGrid& grid);
void EmptyTileGrid(TileGrid& grid);
// Puts a tile of `colour` in the `nth` empty cell (0 <= nth < the empty cells), counting row
// by row; returns that cell's index.
int PlaceTile(TileGrid& grid, int nth, BYTE colour);
// The tile's rectangle in client coordinates: the cell less the gap.
RECT TileRect(const TileGrid& grid, int cell);
