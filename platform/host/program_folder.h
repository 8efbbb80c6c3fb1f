// Where the running program's own file lies, from the kernel rather than from argv[0] or the
// current directory, so that what is found beside it is the program's own.
#pragma once

#include <filesystem>

namespace win16 {

// The absolute folder of the running program; empty when the system cannot say.
std::filesystem::path ProgramFolder();

}  // namespace win16
