// How windows stand to each other: parents and children, owners, z-order.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

struct Window;

// The children of `parent` in creation order, which is also their z-order, topmost first.
std::vector<HWND> ChildWindows(HWND parent);
// The top-level windows in z-order, topmost first (topmost-style windows ahead of the others).
std::vector<HWND> TopLevelWindows();
// The top-level window that holds `window` (itself when it is top-level), 0 for a stale handle.
HWND TopLevelAncestor(HWND window);
// `window` is `ancestor` or lies inside it.
bool IsSelfOrDescendant(HWND ancestor, HWND window);
// `window` and everything inside it, each parent before its children.
std::vector<HWND> SelfAndDescendants(HWND window);
// The windows that share `window`'s level and lie above it in z-order.
std::vector<HWND> SiblingsAbove(HWND window);

// Puts a new window into the z-order: a child below its siblings, a top-level window at the top
// of its band. Unlink takes it out again.
void LinkWindow(const Window& window);
void UnlinkWindow(const Window& window);
// Raises a top-level window to the top of its band, with the windows it owns above it.
void BringToTop(HWND window);

}  // namespace win16
