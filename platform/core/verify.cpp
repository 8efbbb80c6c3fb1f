/*
 * Prints the program's name, the place and the condition's text to stderr, then aborts without
 * returning.
 */
#include "core/verify.h"

#include <cstdio>
#include <cstdlib>

#include "core/program_name.h"

namespace win16 {

void VerifyFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s: the platform broke its own rule at %s:%d: %s\n", ProgramName(), file,
               line, condition);
  std::abort();
}

}  // namespace win16
