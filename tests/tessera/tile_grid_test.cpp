// Tessera's grid: its layout on the screen and the order in which the tiles fill it.
#include <gtest/gtest.h>

#include "tile_grid.h"

namespace {

TEST(TileGrid, CellsOfFortyPixelsCentredOnTheScreen) {
  // 650 holds 16 cells and leaves 10 pixels, 5 on each side; 485 holds 12 and leaves 5, halved to
  // 2 at the top.
  const TileGrid grid = LayOutTileGrid(650, 485);
  EXPECT_EQ(grid.columns, 16);
  EXPECT_EQ(grid.rows, 12);
  EXPECT_EQ(grid.area.left, 5);
  EXPECT_EQ(grid.area.top, 2);
  EXPECT_EQ(grid.area.right, 645);
  EXPECT_EQ(grid.area.bottom, 482);
  // Cells count from zero, so this is the bottom right one; its tile stops kTileGap short of the
  // cell's edge.
  const RECT last = TileRect(grid, 16 * 12 - 1);
  EXPECT_EQ(last.right, 5 + 640 - kTileGap);
  EXPECT_EQ(last.bottom, 2 + 480 - kTileGap);
  EXPECT_EQ(LayOutTileGrid(10, 10).colours.size(), 1u) << "a screen smaller than a cell has one";
}

TEST(TileGrid, TheNthEmptyCellTakesTheTileUntilTheGridIsFull) {
  TileGrid grid = LayOutTileGrid(120, 40);  // three cells
  EXPECT_EQ(PlaceTile(grid, 1, 4), 1);
  // With cell 1 taken, the empty cells are 0 and 2, so index 1 means cell 2.
  EXPECT_EQ(PlaceTile(grid, 1, 0), 2) << "the second empty cell, past the taken one";
  EXPECT_FALSE(TileGridFull(grid));
  EXPECT_EQ(PlaceTile(grid, 0, 7), 0);
  EXPECT_TRUE(TileGridFull(grid));
  // Cells store the colour plus one: 7, 4 and 0 become 8, 5 and 1.
  EXPECT_EQ(grid.colours, (std::vector<BYTE>{8, 5, 1}));
  EXPECT_EQ(PlaceTile(grid, 0, 1), -1);
  EmptyTileGrid(grid);
  EXPECT_EQ(grid.filled, 0);
  EXPECT_EQ(PlaceTile(grid, 2, 1), 2);
}

}  // namespace
