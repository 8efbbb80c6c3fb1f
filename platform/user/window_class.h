// The platform's own window classes (the desktop, and the controls and dialogs that the dialog
// manager registers), which every program may create.
#pragma once

#include "win16/user.h"

namespace win16 {

struct WindowClass;

// Registers a class for every program, whatever `windowClass->hInstance` says; 0 when a class of
// that name is already registered for every program.
ATOM RegisterSystemClass(const WNDCLASS& windowClass);
// The class `name` as `instance` sees it: its own first, then the platform's; null when none.
const WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance);

}  // namespace win16
