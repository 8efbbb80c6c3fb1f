// The texts start-up prints for --module-info, --help and --version.
#pragma once

#include <ostream>
#include <string_view>

#include "win16/module.h"

namespace win16 {

// `pictureSet` says which pictures the module shows: the built-in ones or the user's.
void PrintModuleInfo(std::ostream& out, const ModuleDefinition& module,
                     std::string_view pictureSet);
// `program` is the name the program was started by.
void PrintHelp(std::ostream& out, const ModuleDefinition& module, std::string_view program);
void PrintVersion(std::ostream& out, std::string_view program);

}  // namespace win16
