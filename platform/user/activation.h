// Activation: which top-level window is active, and the program's activation as a whole, which
// the host takes away when another program becomes active and gives back.
#pragma once

#include <optional>

#include "win16/types.h"

namespace win16 {

// Makes a top-level window active (0: none), `how` being WA_ACTIVE or WA_CLICKACTIVE. False when
// the active window refused to be deactivated (its WM_NCACTIVATE answered 0).
bool ActivateWindow(HWND window, WPARAM how);
// The active window is going away (destroyed or hidden): the activation passes to its owner or
// to the next window in z-order, and the window cannot refuse.
void ActivateOtherThan(HWND leaving);
void ProgramActivated();
// The screen rectangle of the active window's child with dialog id `id`; nullopt when there is
// no active window or it has no such child.
std::optional<RECT> ActiveChildRect(WORD id);
void ProgramDeactivated();

}  // namespace win16
