// Writes the C++ that defines a script's resource function from a parsed script, and the depfile
// that makes the build run the compiler again when the script or any file it names changes.
#pragma once

#include <filesystem>
#include <string>

#include "resource_script.h"

namespace rc {

// The function the written C++ defines and the header that declares it. Each script of a
// program has a function of its own, and its embedded files' symbols carry that name.
struct OutputNames {
  std::string function = "ModuleResources";
  std::string header = "brindlemark_resources.h";
};

// The files' bytes are embedded by the assembler (.incbin), which reads them at compile time
// far faster than a compiler reads an array written out in C++.
std::string ResourcesCpp(const ResourceScript& script, const std::filesystem::path& scriptPath,
                         const OutputNames& names);

// "output: script file...", in the form make and ninja read.
std::string Depfile(const ResourceScript& script, const std::filesystem::path& scriptPath,
                    const std::filesystem::path& output);

}  // namespace rc
