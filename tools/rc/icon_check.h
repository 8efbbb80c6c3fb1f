// Checks an .ico file before it goes into the module, so that a bad icon fails the build and
// not the program.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace rc {

// What is wrong with the file as the module's icon, or nullopt when it has a 32 × 32 image
// and every image lies inside the file.
std::optional<std::string> IconProblem(std::span<const unsigned char> file);

}  // namespace rc
