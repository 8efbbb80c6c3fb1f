// The configuration dialog: the delay between pictures in seconds.
#pragma once

#include "win16/windows.h"

constexpr int kDelayEditId = 1001;

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
