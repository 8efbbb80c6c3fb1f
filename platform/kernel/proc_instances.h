// Procedure instances, for tests that check every instance made was freed again.
#pragma once

#include <cstddef>

namespace win16 {

// MakeProcInstance calls not yet matched by FreeProcInstance.
std::size_t LiveProcInstanceCount();

}  // namespace win16
