// The SDL host as a shared object of its own: SDL2 and everything it loads come into the process
// only for the runs that show the screen through it. The module has one symbol that start-up
// looks up, its factory; what it calls of the platform the program exports to it.
#pragma once

#include "host/backends.h"

namespace win16 {

using SdlHostFactory = EdgeResult<std::unique_ptr<Host>> (*)(std::optional<ScreenFormat> format,
                                                             std::optional<int> scale);

inline constexpr char kSdlHostFactorySymbol[] = "win16_sdl_host_factory";

}  // namespace win16

// MakeSdlHost as the module makes it: the one symbol the module shows.
extern "C" [[gnu::visibility("default")]] const win16::SdlHostFactory win16_sdl_host_factory;
