/*
 * Does the arithmetic of rectangles and of regions built from them. Rectangles are half-open, with
 * right and bottom outside, so neighbours can touch without sharing a pixel. A region holds only
 * non-empty, disjoint rectangles; AppendDifference cuts the pieces with which Add and Subtract
 * keep it so.
 */
#include "user/rect_region.h"

#include <algorithm>

namespace win16 {

bool RectEmpty(const RECT& rect) {
  // Crossed edges count as empty too, which lets IntersectRects detect rectangles that do not
  // meet.
  return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  return RectEmpty(result) ? RECT{} : result;
}

bool RectContains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

RECT OffsetRectBy(const RECT& rect, int dx, int dy) {
  return RECT{static_cast<SHORT>(rect.left + dx), static_cast<SHORT>(rect.top + dy),
              static_cast<SHORT>(rect.right + dx), static_cast<SHORT>(rect.bottom + dy)};
}

namespace {

// The parts of `rect` outside `hole`: at most four bands, above, below, left and right.
void AppendDifference(const RECT& rect, const RECT& hole, std::vector<RECT>& out) {
  RECT overlap = IntersectRects(rect, hole);
  if (RectEmpty(overlap)) {
    out.push_back(rect);
    return;
  }
  // The bands above and below take the full width and the side bands only the rows of the overlap,
  // so no two share a pixel. Cutting (3, 3, 6, 6) from (0, 0, 10, 10) gives (0, 0, 10, 3), (0, 6,
  // 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6).
  if (rect.top < overlap.top) out.push_back({rect.left, rect.top, rect.right, overlap.top});
  if (overlap.bottom < rect.bottom) {
    out.push_back({rect.left, overlap.bottom, rect.right, rect.bottom});
  }
  if (rect.left < overlap.left) {
    out.push_back({rect.left, overlap.top, overlap.left, overlap.bottom});
  }
  if (overlap.right < rect.right) {
    out.push_back({overlap.right, overlap.top, rect.right, overlap.bottom});
  }
}

}  // namespace

RectRegion::RectRegion(const RECT& rect) {
  if (!RectEmpty(rect)) rects_.push_back(rect);
}

RECT RectRegion::Bounds() const {
  if (rects_.empty()) return RECT{};
  RECT bounds = rects_.front();
  for (const RECT& r : rects_) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
  }
  return bounds;
}

void RectRegion::Add(const RECT& rect) {
  if (RectEmpty(rect)) return;
  // Keep the rectangles disjoint: add only what the region does not hold yet.
  std::vector<RECT> pieces{rect};
  // Each held rectangle trims what is left of the new one: with (0, 0, 10, 10) held, adding (5, 0,
  // 15, 10) stores just (10, 0, 15, 10).
  for (const RECT& held : rects_) {
    std::vector<RECT> rest;
    for (const RECT& piece : pieces) AppendDifference(piece, held, rest);
    pieces = std::move(rest);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void RectRegion::Add(const RectRegion& other) {
  for (const RECT& r : other.rects_) Add(r);
}

void RectRegion::Subtract(const RECT& rect) {
  if (RectEmpty(rect)) return;
  std::vector<RECT> rest;
  for (const RECT& r : rects_) AppendDifference(r, rect, rest);
  rects_ = std::move(rest);
}

void RectRegion::Subtract(const RectRegion& other) {
  for (const RECT& r : other.rects_) Subtract(r);
}

void RectRegion::Intersect(const RECT& rect) {
  // An empty `rect` empties the region here, whereas subtracting one changes nothing.
  std::vector<RECT> kept;
  for (const RECT& r : rects_) {
    RECT overlap = IntersectRects(r, rect);
    if (!RectEmpty(overlap)) kept.push_back(overlap);
  }
  rects_ = std::move(kept);
}

void RectRegion::Intersect(const RectRegion& other) {
  std::vector<RECT> kept;
  // Both lists are disjoint, so the overlaps of their pairs are disjoint as well and need no
  // further cutting.
  for (const RECT& r : rects_) {
    for (const RECT& o : other.rects_) {
      RECT overlap = IntersectRects(r, o);
      if (!RectEmpty(overlap)) kept.push_back(overlap);
    }
  }
  rects_ = std::move(kept);
}

void RectRegion::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = OffsetRectBy(r, dx, dy);
}

}  // namespace win16
