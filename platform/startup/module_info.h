// The texts start-up prints for --module-info, --help and --version.
#pragma once

#include <ostream>

#include "win16/module.h"

namespace win16 {

void PrintModuleInfo(std::ostream& out, const ModuleDefinition& module);
void PrintHelp(std::ostream& out);
void PrintVersion(std::ostream& out);

}  // namespace win16
