/*
 * Keeps the z-order and the family ties of windows. Top-level windows share one list in the user
 * state and children sit in their parent's list, the front being topmost in both.
 * InsertAtTopOfBand keeps the top-level list in two bands as windows are linked and raised. The
 * functions that hand out lists return copies, so a caller may destroy or raise windows while
 * walking one.
 */
#include "user/window_tree.h"

#include <algorithm>

#include "user/user_state.h"

namespace win16 {
namespace {

// Topmost-style windows, and the windows they own, stay above all others.
bool InTopmostBand(HWND handle) {
  // Climbs the owners, so a plain window owned by a topmost one counts as topmost.
  for (const Window* window = LookUpWindow(handle); window != nullptr;
       window = LookUpWindow(window->owner)) {
    if (window->exStyle & WS_EX_TOPMOST) return true;
  }
  return false;
}

void InsertAtTopOfBand(HWND handle) {
  std::vector<HWND>& order = User().topLevel;
  auto position = order.begin();
  if (!InTopmostBand(handle)) {
    // With two topmost windows ahead of three plain ones, a plain window goes in at index 2 and a
    // topmost one at index 0. The handle must not be in the list yet, or it would stand there
    // twice.
    position = std::ranges::find_if(order, [](HWND other) { return !InTopmostBand(other); });
  }
  order.insert(position, handle);
}

void RaiseOwnedAbove(HWND owner) {
  // Collect before moving: raising reorders the list being read.
  std::vector<HWND> owned;
  // Read from bottom to top, because each raise lands above the one before. If First lies above
  // Second, Second is raised, then First, and their order survives.
  for (auto it = User().topLevel.rbegin(); it != User().topLevel.rend(); ++it) {
    const Window* window = LookUpWindow(*it);
    if (window != nullptr && window->owner == owner) owned.push_back(*it);
  }
  // BringToTop calls this function in turn, so windows owned by these rise as well.
  for (HWND window : owned) BringToTop(window);
}

// Gives the live list, not a copy, so that linking and unlinking change it in place.
std::vector<HWND>& LevelOf(const Window& window) {
  if (window.IsChild()) {
    if (Window* parent = LookUpWindow(window.parent)) return parent->children;
  }
  return User().topLevel;
}

}  // namespace

std::vector<HWND> ChildWindows(HWND parent) {
  const Window* window = LookUpWindow(parent);
  return window == nullptr ? std::vector<HWND>{} : window->children;
}

std::vector<HWND> TopLevelWindows() {
  return User().topLevel;
}

HWND TopLevelAncestor(HWND handle) {
  const Window* window = LookUpWindow(handle);
  while (window != nullptr && window->IsChild()) {
    const Window* parent = LookUpWindow(window->parent);
    if (parent == nullptr) break;
    window = parent;
  }
  return window == nullptr ? 0 : window->handle;
}

bool IsSelfOrDescendant(HWND ancestor, HWND handle) {
  // Climbs by parents only, so an owned window does not lie inside its owner.
  for (const Window* window = LookUpWindow(handle); window != nullptr;
       window = window->IsChild() ? LookUpWindow(window->parent) : nullptr) {
    if (window->handle == ancestor) return true;
  }
  return false;
}

std::vector<HWND> SelfAndDescendants(HWND handle) {
  std::vector<HWND> result;
  if (LookUpWindow(handle) == nullptr) return result;
  result.push_back(handle);
  // The result serves as its own queue: children are appended while the index moves on. A window
  // with two children, the first holding a grandchild, grows from one entry to three and then
  // four, the grandchild last.
  for (std::size_t next = 0; next < result.size(); ++next) {
    const Window* window = LookUpWindow(result[next]);
    result.insert(result.end(), window->children.begin(), window->children.end());
  }
  return result;
}

std::vector<HWND> SiblingsAbove(HWND handle) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return {};
  const std::vector<HWND>& level = LevelOf(*window);
  // Stops short of the window itself, so the topmost one gets an empty list.
  return std::vector<HWND>(level.begin(), std::ranges::find(level, handle));
}

void LinkWindow(const Window& window) {
  if (window.IsChild()) {
    LevelOf(window).push_back(window.handle);
  } else {
    InsertAtTopOfBand(window.handle);
  }
}

void UnlinkWindow(const Window& window) {
  std::erase(LevelOf(window), window.handle);
}

void BringToTop(HWND handle) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr || window->IsChild()) return;
  // Taken out before the insert, so the list holds it once. The owned windows are raised after it
  // to end up above it.
  std::erase(User().topLevel, handle);
  InsertAtTopOfBand(handle);
  RaiseOwnedAbove(handle);
}

}  // namespace win16

using namespace win16;

BOOL IsWindow(HWND window) {
  return LookUpWindow(window) != nullptr;
}

HWND GetDesktopWindow() {
  return User().desktop;
}

// A child's parent; a top-level window's owner, as the platform reports it.
HWND GetParent(HWND handle) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  return window->IsChild() ? window->parent : window->owner;
}

BOOL IsChild(HWND parent, HWND handle) {
  // A window is not its own child, but descendants at any depth count.
  return parent != handle && IsSelfOrDescendant(parent, handle);
}

HWND GetWindow(HWND handle, UINT relation) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  if (relation == GW_CHILD) return window->children.empty() ? 0 : window->children.front();
  if (relation == GW_OWNER) return window->IsChild() ? 0 : window->owner;
  // From here on the window must be in its level's list, as LinkWindow arranges: front and back
  // need an entry, and `at + 1` a valid place.
  const std::vector<HWND>& level = LevelOf(*window);
  auto at = std::ranges::find(level, handle);
  switch (relation) {
    case GW_HWNDFIRST:
      return level.front();
    case GW_HWNDLAST:
      return level.back();
    case GW_HWNDNEXT:
      return at + 1 == level.end() ? 0 : *(at + 1);
    case GW_HWNDPREV:
      return at == level.begin() ? 0 : *(at - 1);
    default:
      return 0;
  }
}
