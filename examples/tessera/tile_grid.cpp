/*
 * Keeps the tiles as a flat array of cells, row by row, and does no drawing. A grid is laid out,
 * filled by PlaceTile and emptied for the next round; `filled` has to match the number of nonzero
 * cells, since TileGridFull looks at nothing else.
 */
#include "tile_grid.h"

#include <algorithm>

TileGrid LayOutTileGrid(int width, int height) {
  TileGrid grid;
  grid.columns = std::max(1, width / kTileCell);
  grid.rows = std::max(1, height / kTileCell);
  // The leftover pixels are split evenly: 1024 x 768 gives 25 x 19 cells, left 12 and top 4.
  const int left = (width - grid.columns * kTileCell) / 2;
  const int top = (height - grid.rows * kTileCell) / 2;
  grid.area = RECT{static_cast<SHORT>(left), static_cast<SHORT>(top),
                   static_cast<SHORT>(left + grid.columns * kTileCell),
                   static_cast<SHORT>(top + grid.rows * kTileCell)};
  grid.colours.assign(static_cast<std::size_t>(grid.columns * grid.rows), 0);
  return grid;
}

bool TileGridFull(const TileGrid& grid) {
  return grid.filled == static_cast<int>(grid.colours.size());
}

void EmptyTileGrid(TileGrid& grid) {
  std::ranges::fill(grid.colours, 0);
  grid.filled = 0;
}

int PlaceTile(TileGrid& grid, int nth, BYTE colour) {
  for (BYTE& cell : grid.colours) {
    if (cell != 0) continue;
    // Only empty cells count nth down: with cells 0, 3, 0, 0 and nth 1, the tile lands in cell 2.
    if (nth-- > 0) continue;
    cell = static_cast<BYTE>(colour + 1);
    ++grid.filled;
    return static_cast<int>(&cell - grid.colours.data());
  }
  return -1;
}

RECT TileRect(const TileGrid& grid, int cell) {
  const int left = grid.area.left + (cell % grid.columns) * kTileCell + kTileGap;
  const int top = grid.area.top + (cell / grid.columns) * kTileCell + kTileGap;
  const int side = kTileCell - 2 * kTileGap;
  return RECT{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(left + side),
              static_cast<SHORT>(top + side)};
}
