// What the program's own lines on standard error begin with: the name it was started by,
// without its folder, so that each saver built on the platform speaks as itself.
#pragma once

namespace win16 {

const char* ProgramName();

}  // namespace win16
