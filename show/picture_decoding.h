// Turns a DIB in memory into a logical palette from its colour table and a device bitmap whose
// colours are matched to a given palette.
#pragma once

#include "win16/windows.h"

WORD DibColorCount(const BYTE* dib);
WORD DibColorTableBytes(const BYTE* dib);
HPALETTE CreateDibPalette(const BYTE* dib);
HBITMAP CreateBitmapFromDib(const BYTE* dib, HPALETTE palette, UINT usage);
