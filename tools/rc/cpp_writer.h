// Writes the C++ that defines ModuleResources() from a parsed script, and the depfile that
// makes the build run the compiler again when the script or any file it names changes.
#pragma once

#include <filesystem>
#include <string>

#include "resource_script.h"

namespace rc {

// The files' bytes are embedded by the assembler (.incbin), which reads them at compile time
// far faster than a compiler reads an array written out in C++.
std::string ResourcesCpp(const ResourceScript& script, const std::filesystem::path& scriptPath);

// "output: script file...", in the form make and ninja read.
std::string Depfile(const ResourceScript& script, const std::filesystem::path& scriptPath,
                    const std::filesystem::path& output);

}  // namespace rc
