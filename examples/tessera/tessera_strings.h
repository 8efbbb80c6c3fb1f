// Tessera's texts and its one setting: tenths of a second between tiles.
#pragma once

#include "frame/saver_texts.h"
#include "win16/windows.h"

constexpr UINT kTenthsKeyString = 1010;
constexpr int kTenthsKeySize = 10;
constexpr WORD kDefaultTenths = 5;
constexpr WORD kFewestTenths = 1;
constexpr WORD kMostTenths = 99;

extern char TenthsKey[kTenthsKeySize];
// The notice when protection is asked for and no password is stored.
extern char NoPasswordText[kMessageTextSize];
// Tenths of a second between two tiles, within 1 to 99.
extern WORD TileTenths;

// Fills the frame's buffers, every one of them, and the key of the setting.
void LoadTesseraStrings();
// Reads the setting by the frame's number rule; a number outside 1 to 99 is held to the
// nearer bound, and a value without a number leaves TileTenths as it was.
void ReadTenthsSetting();
void WriteTenthsSetting();
