// Sending the platform's screen to SDL window surfaces: the areas that changed since the last
// send, and the copy of an area through the system palette into a surface's own pixel format.
#pragma once

#include <SDL.h>

#include "core/areas.h"
#include "core/surface.h"

namespace win16 {

// Copies `area` of the screen (screen coordinates, inside the screen) into `target`, whose
// top-left pixel shows the screen point `origin`; the part beyond `target` is left out.
// Returns the part of `target` written, empty when nothing was.
SDL_Rect CopyScreenArea(const Surface& screen, const RECT& area, POINT origin, SDL_Surface& target);

}  // namespace win16
