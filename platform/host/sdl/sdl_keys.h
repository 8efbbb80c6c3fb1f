// The SDL keyboard in the platform's terms: virtual-key codes, held modifiers, and the
// characters that SDL's text input leaves out.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "host/key_names.h"
#include "win16/types.h"

namespace win16 {

// The virtual key of a pressed key; nullopt for keys the platform has no code for.
std::optional<WORD> VirtualKeyFor(const SDL_Keysym& key);

Modifiers ModifiersOf(Uint16 sdlModifiers);

// The characters of SDL's UTF-8 text that the platform's Latin-1 can hold, in order.
std::string Latin1Characters(const char* utf8);

}  // namespace win16
