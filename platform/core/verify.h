// What the platform itself guarantees, said in code. A broken guarantee is a fault in the platform,
// not in the program it runs, so it stops the process at once with the place, in every build,
// rather than running on over corrupt state. Checks of what the program hands in never use it:
// those fail the call as the original did.
#pragma once

namespace win16 {

[[noreturn]] void VerifyFailed(const char* condition, const char* file, int line);

}  // namespace win16

#define WIN16_VERIFY(condition) \
  ((condition) ? void(0) : ::win16::VerifyFailed(#condition, __FILE__, __LINE__))
