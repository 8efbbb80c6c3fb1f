/*
 * Reads the short program name that glibc sets at startup.
 */
#include "core/program_name.h"

#include <errno.h>

namespace win16 {

const char* ProgramName() {
  return program_invocation_short_name;
}

}  // namespace win16
