// The SDL keyboard in the platform's terms, where the display is not X (whose keys go through
// the server's XKB keyboard): virtual-key codes and held modifiers.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/key_names.h"
#include "win16/types.h"

namespace win16 {

// The virtual key of a pressed key; kUnnamedVirtualKey for keys the platform has no code for.
WORD VirtualKeyFor(const SDL_Keysym& key);

Modifiers ModifiersOf(Uint16 sdlModifiers);

}  // namespace win16
