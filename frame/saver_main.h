// The program's entry: pen registration, the help message and its F1 filter, the switch, and
// the two modes.
#pragma once

#include "win16/windows.h"

extern HINSTANCE InstanceHandle;
// The registered help message, 0 when registration failed.
extern UINT HelpMessage;
extern HOOKPROC HelpFilterInstance;
extern FARPROC PreviousHelpFilter;

constexpr UINT kConfigureDialogTemplate = 2003;

// The mode a command line selects.
enum class SaverSwitch { Saver, ConfigureOwnedByActive, ConfigureWithoutOwner };
SaverSwitch ReadSaverSwitch(LPCSTR commandLine);

WORD SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState);
WORD RunConfigureDialog(HINSTANCE instance, WORD ownedByActive);
DWORD HelpKeyFilter(int code, WPARAM wParam, LPARAM lParam);
