#include "core/verify.h"

#include <cstdio>
#include <cstdlib>

namespace win16 {

void VerifyFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "brindlemark: the platform broke its own rule at %s:%d: %s\n", file, line,
               condition);
  std::abort();
}

}  // namespace win16
