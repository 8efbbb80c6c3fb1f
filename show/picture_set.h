// The saver's stock of pictures: one device bitmap per picture resource, all drawn through the
// first picture's palette.
#pragma once

#include "win16/windows.h"

constexpr int kPictureSlotCount = 20;
constexpr WORD kFirstPictureId = 200;
constexpr LPCSTR kPictureResourceType = "DIB";

struct PictureSlot {
  HBITMAP bitmap;
  HGDIOBJ secondHandle;  // owned by the slot; nothing in this saver stores one
  SHORT width;
  SHORT height;
};

extern PictureSlot PictureSlots[kPictureSlotCount];
extern HPALETTE ShowPalette;

SHORT PictureCount();
// The picture count cut to the number of slots.
SHORT UsablePictureCount();
WORD LoadPictureSet();
HBITMAP LoadFirstPicture(HINSTANCE instance, WORD identifier, HPALETTE* paletteOut);
HBITMAP LoadOtherPicture(HINSTANCE instance, WORD identifier, HPALETTE palette);
void ReleasePictureSet();
