// How windows stand to each other: parents and children, owners, z-order.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

// The children of `parent` in creation order, which is also their z-order, topmost first.
std::vector<HWND> ChildWindows(HWND parent);
// The top-level windows in z-order, topmost first (topmost-style windows ahead of the others).
std::vector<HWND> TopLevelWindows();
// The top-level window that holds `window` (itself when it is top-level), 0 for a stale handle.
HWND TopLevelAncestor(HWND window);
// `window` is `ancestor` or lies inside it.
bool IsSelfOrDescendant(HWND ancestor, HWND window);

}  // namespace win16
