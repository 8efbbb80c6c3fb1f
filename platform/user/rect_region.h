// A region as a set of disjoint rectangles: what a window may draw in, what needs painting, what
// a change uncovered. Windows are few and rectangular, so a plain list serves.
#pragma once

#include <vector>

#include "win16/types.h"

namespace win16 {

bool RectEmpty(const RECT& rect);
RECT IntersectRects(const RECT& a, const RECT& b);
bool RectContains(const RECT& rect, POINT point);
RECT OffsetRectBy(const RECT& rect, int dx, int dy);

class RectRegion {
 public:
  RectRegion() = default;
  explicit RectRegion(const RECT& rect);

  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  // The smallest rectangle holding the whole region; empty (all zero) for an empty region.
  RECT Bounds() const;

  void Add(const RECT& rect);
  void Add(const RectRegion& other);
  void Subtract(const RECT& rect);
  void Subtract(const RectRegion& other);
  void Intersect(const RECT& rect);
  void Intersect(const RectRegion& other);
  void Offset(int dx, int dy);
  void Clear() { rects_.clear(); }

 private:
  std::vector<RECT> rects_;
};

}  // namespace win16
