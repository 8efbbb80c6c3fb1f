/*
 * Walks a dialog's controls by index, circling the whole list for Tab and one group for the arrow
 * keys.
 */
#include "user/dialogs/dialog_tab_order.h"

namespace win16 {
namespace {

int Step(int index, int count, Walk walk) {
  // Adding `count` first keeps the remainder from going negative: back from 0 of 5 gives 4.
  return walk == Walk::Forward ? (index + 1) % count : (index + count - 1) % count;
}

}  // namespace

int NextTabStop(std::span<const TabOrderItem> items, int from, Walk walk) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return kNoItem;
  int index = from;
  // Starts where the first step lands on item 0 going forward, or on the last going back.
  if (from == kNoItem) index = walk == Walk::Forward ? count - 1 : 0;
  for (int tried = 0; tried < count; ++tried) {
    index = Step(index, count, walk);
    if (items[index].tabStop && items[index].reachable) return index;
  }
  return kNoItem;
}

int NextInGroup(std::span<const TabOrderItem> items, int from, Walk walk) {
  const int count = static_cast<int>(items.size());
  if (from < 0 || from >= count) return kNoItem;
  int first = from;
  while (first > 0 && !items[first].group) --first;
  int end = from + 1;
  while (end < count && !items[end].group) ++end;
  const int size = end - first;
  // Relative to the group: with groups starting at 0 and 3 of 6 items, item 4 has index 1 of 3.
  int index = from - first;
  for (int tried = 1; tried < size; ++tried) {
    index = Step(index, size, walk);
    if (items[first + index].reachable) return first + index;
  }
  return from;
}

}  // namespace win16
