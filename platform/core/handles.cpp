/*
 * Scans forward from a rotating cursor for a free handle value and marks its kind.
 */
#include "core/handles.h"

namespace win16 {

WORD HandleSpace::Allocate(HandleKind kind) {
  for (int tries = 0; tries < 65535; ++tries) {
    WORD candidate = next_;
    // Wraps to 1, because 0 reports failure.
    next_ = next_ == 0xFFFF ? 1 : next_ + 1;
    if (kinds_[candidate] == HandleKind::Free) {
      kinds_[candidate] = kind;
      return candidate;
    }
  }
  return 0;
}

void HandleSpace::Release(WORD handle) {
  if (handle != 0) kinds_[handle] = HandleKind::Free;
}

}  // namespace win16
