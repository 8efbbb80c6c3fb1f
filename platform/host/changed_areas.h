// The screen areas drawn since a real display was last sent them, and the rectangle arithmetic
// the real-display hosts share.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

// Past a handful of areas they merge into their bounding box: one larger copy costs less than
// many updates of the display.
class ChangedAreas {
 public:
  void Add(const RECT& area);
  const std::vector<RECT>& Areas() const { return areas_; }
  bool Empty() const { return areas_.empty(); }
  void Clear() { areas_.clear(); }

 private:
  static constexpr std::size_t kMostAreas = 16;
  std::vector<RECT> areas_;
};

RECT Intersection(const RECT& a, const RECT& b);
RECT BoundingBox(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& area);

}  // namespace win16
