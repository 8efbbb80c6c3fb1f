// Rectangles in int arithmetic, so that offsets and clipping never wrap the 16-bit RECT.
#pragma once

#include <algorithm>

#include "win16/types.h"

namespace win16 {

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Box From(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
  static Box Sized(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Box Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Box Intersect(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // The smallest box holding both; an empty box adds nothing.
  Box Union(const Box& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  RECT ToRect() const {
    return {static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(right),
            static_cast<SHORT>(bottom)};
  }
};

}  // namespace win16
