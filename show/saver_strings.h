// The saver's texts and its one setting, the delay between pictures.
#pragma once

#include "frame/saver_texts.h"
#include "win16/windows.h"

// String-table ids of the picture show.
constexpr UINT kDelayKeyString = 1010;
constexpr UINT kPictureCountString = 1013;

constexpr int kDelayKeySize = 10;

extern char DelayKey[kDelayKeySize];

// Seconds between pictures; 30 until a read or the dialog sets it.
extern WORD DelaySeconds;

void LoadSaverStrings();
WORD ReadDelaySetting();
WORD WriteDelaySetting();
