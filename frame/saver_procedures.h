// What every saver built on the frame supplies: its window procedure, its configuration
// dialog's procedure, the hook that registers the classes that dialog needs, and its module
// identity (TheModule, in win16/module.h).
#pragma once

#include "win16/windows.h"

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Called before the configuration dialog is made; zero leaves the dialog out.
WORD RegisterSaverDialogClasses(HINSTANCE instance);
