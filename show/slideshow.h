// The saver window's procedure: a random picture centred on black, one second after start and
// then after every delay.
#pragma once

#include "frame/saver_procedures.h"
#include "win16/windows.h"

constexpr UINT kPictureTimerId = 200;

extern UINT PictureTimer;
extern RECT ClientRect;
// Seconds of the current delay still to wait after the running timer step: a delay longer than
// the 16-bit timer interval holds is waited out in several steps.
extern WORD PictureDelayLeft;

void ClearToBlack(HWND window, HDC dc, RECT* rect);
SHORT RandomInRange(SHORT low, SHORT count);
// The random source's seed when the module starts.
constexpr WORD kFirstRandomSeed = 1;
void SeedRandomSource(WORD seed);
