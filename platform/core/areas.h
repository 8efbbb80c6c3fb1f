// Rectangles of a surface and sets of them: what changed since a display was last sent it, and
// what of the screen may hold other than zero.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

RECT Intersection(const RECT& a, const RECT& b);
RECT BoundingBox(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& area);
bool Contains(const RECT& outer, const RECT& inner);
bool SameRect(const RECT& a, const RECT& b);

// Past a handful of areas they merge into their bounding box: one larger area costs less to
// send or look through than many small ones.
class AreaSet {
 public:
  AreaSet() = default;
  explicit AreaSet(const RECT& area) { Add(area); }

  void Add(const RECT& area);
  // Takes `area` out of the set and returns the parts of the set that lay in it. What is left
  // of an area partly inside is kept whole where it is not a band on one side.
  std::vector<RECT> TakeOut(const RECT& area);
  const std::vector<RECT>& Areas() const { return areas_; }
  bool Empty() const { return areas_.empty(); }
  void Clear() { areas_.clear(); }

 private:
  static constexpr std::size_t kMostAreas = 16;
  std::vector<RECT> areas_;
};

}  // namespace win16
