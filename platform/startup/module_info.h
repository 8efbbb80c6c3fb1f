// The texts start-up prints for --module-info, --help and --version.
#pragma once

#include <ostream>
#include <string_view>

#include "win16/module.h"

namespace win16 {

// `pictureSet` says which pictures the module shows: the built-in ones or the user's.
void PrintModuleInfo(std::ostream& out, const ModuleDefinition& module,
                     std::string_view pictureSet);
void PrintHelp(std::ostream& out);
void PrintVersion(std::ostream& out);

}  // namespace win16
