/*
 * Collects drawn screen areas, keeping up to 16 rectangles and merging them into one when another
 * arrives that none of them contains.
 */
#include "host/changed_areas.h"

#include <algorithm>

namespace win16 {
namespace {

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

// Areas that do not overlap give a rectangle whose right or bottom is not past its left or top,
// which IsEmpty reports as empty.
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

void ChangedAreas::Add(const RECT& area) {
  if (IsEmpty(area)) return;
  for (const RECT& known : areas_) {
    if (Contains(known, area)) return;
  }
  if (areas_.size() < kMostAreas) {
    areas_.push_back(area);
    return;
  }
  // The seventeenth area joins the 16 known ones in a single box, which leaves room for 15 more.
  RECT box = area;
  for (const RECT& known : areas_) box = BoundingBox(box, known);
  areas_.assign(1, box);
}

}  // namespace win16
