/*
 * Does rectangle arithmetic and keeps a bounded set of areas. Right and bottom edges are
 * exclusive, so equal edges mean an empty rectangle. Add and TakeOut both build on the free
 * functions and leave no empty rectangle in the set.
 */
#include "core/areas.h"

#include <algorithm>

namespace win16 {
namespace {

// What is left of `area` once `cut`, which overlaps it, is taken away: `area` less the band
// `cut` covers along its whole width or height, or `area` itself where no band comes off.
RECT LeftOver(const RECT& area, const RECT& cut) {
  // With area {0,0,10,10}, a cut of {0,0,10,4} leaves {0,4,10,10}, while {2,2,4,4} leaves it
  // whole. A cut over everything crosses the edges, which IsEmpty detects.
  RECT rest = area;
  if (cut.left <= area.left && cut.right >= area.right) {
    if (cut.top <= area.top) rest.top = std::max(area.top, cut.bottom);
    if (cut.bottom >= area.bottom) rest.bottom = std::min(area.bottom, cut.top);
  } else if (cut.top <= area.top && cut.bottom >= area.bottom) {
    if (cut.left <= area.left) rest.left = std::max(area.left, cut.right);
    if (cut.right >= area.right) rest.right = std::min(area.right, cut.left);
  }
  return rest;
}

}  // namespace

// Rectangles that do not overlap give crossed or equal edges, so test the result with IsEmpty.
RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

RECT BoundingBox(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& area) {
  return area.right <= area.left || area.bottom <= area.top;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void AreaSet::Add(const RECT& area) {
  if (IsEmpty(area)) return;
  for (const RECT& known : areas_) {
    if (Contains(known, area)) return;
  }
  // Drops areas the new one makes redundant, which may also free room below the limit.
  std::erase_if(areas_, [&](const RECT& known) { return Contains(area, known); });
  if (areas_.size() < kMostAreas) {
    areas_.push_back(area);
    return;
  }
  // The merged box can cover ground that was never added.
  RECT box = area;
  for (const RECT& known : areas_) box = BoundingBox(box, known);
  areas_.assign(1, box);
}

std::vector<RECT> AreaSet::TakeOut(const RECT& area) {
  std::vector<RECT> parts;
  for (RECT& known : areas_) {
    // Taken before `known` is trimmed below. Parts can overlap where the set's areas did.
    const RECT part = Intersection(known, area);
    if (IsEmpty(part)) continue;
    parts.push_back(part);
    known = LeftOver(known, area);
  }
  std::erase_if(areas_, [](const RECT& known) { return IsEmpty(known); });
  return parts;
}

}  // namespace win16
