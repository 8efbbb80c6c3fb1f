// The walks the keyboard takes over a dialog's controls, in their creation order: Tab over the
// tab stops, the arrow keys within a group. Kept apart from windows so the rules read plainly.
#pragma once

#include <span>

namespace win16 {

struct TabOrderItem {
  bool tabStop;    // WS_TABSTOP
  bool group;      // WS_GROUP: this control starts a group
  bool reachable;  // visible and enabled
};

enum class Walk { Forward, Backward };

constexpr int kNoItem = -1;

// The next reachable tab stop after `from` (kNoItem: from before the first or after the last),
// wrapping round; `from` itself when it is the only one, kNoItem when there is none.
int NextTabStop(std::span<const TabOrderItem> items, int from, Walk walk);

// The next reachable control in the group of `from`, wrapping round within the group; `from`
// when no other qualifies.
int NextInGroup(std::span<const TabOrderItem> items, int from, Walk walk);

}  // namespace win16
