/*
 * Clips one operation's writes to a list of device boxes fixed at construction and narrowed only
 * by Restrict. Fills and plots gather two bounding boxes: changed_ lasts until the destructor
 * presents it, while drawn_ is emptied whenever it is handed to the screen's lit areas.
 */
#include "gdi/draw_target.h"

namespace win16 {

DrawTarget::DrawTarget(const DeviceContext& dc)
    : surface_(TargetSurface(dc)), onScreen_(dc.kind == DcKind::Display), mapping_(dc.mapping) {
  Box bounds{0, 0, surface_.width, surface_.height};
  if (onScreen_) {
    originX_ = dc.region.origin.x;
    originY_ = dc.region.origin.y;
    for (const RECT& visible : dc.region.visible) {
      // Cutting to the surface here keeps later fills and plots within its pixels, since clip
      // boxes only ever shrink.
      Box box = Box::From(visible).Intersect(bounds);
      if (!box.Empty()) clip_.push_back(box);
    }
  } else {
    originX_ = 0;
    originY_ = 0;
    clip_.push_back(bounds);
  }
}

DrawTarget::~DrawTarget() {
  if (!onScreen_) return;
  RecordDrawn();
  if (!changed_.Empty()) Ctx().host->Present(changed_.ToRect());
}

void DrawTarget::RecordDrawn() {
  if (!onScreen_ || drawn_.Empty()) return;
  surface_.lit.Add(drawn_.ToRect());
  drawn_ = {};
}

void DrawTarget::Blacken(const Box& part) {
  // Pixels this operation has just drawn must count as lit first, or the blackening would miss
  // them.
  RecordDrawn();
  for (const RECT& lit : surface_.lit.TakeOut(part.ToRect())) {
    const Box box = Box::From(lit);
    FillBox(surface_, box, 0, PixelOp::Copy);
    changed_ = changed_.Union(box);
  }
}

Box DrawTarget::ToDevice(const Box& logical) const {
  // A mapping may reverse an axis: left and right landing at 30 and 10 give a box from 10 to 30.
  const int left = DeviceX(logical.left);
  const int right = DeviceX(logical.right);
  const int top = DeviceY(logical.top);
  const int bottom = DeviceY(logical.bottom);
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

void DrawTarget::Restrict(const Box& deviceBox) {
  std::vector<Box> kept;
  for (const Box& box : clip_) {
    Box part = box.Intersect(deviceBox);
    if (!part.Empty()) kept.push_back(part);
  }
  clip_ = std::move(kept);
}

void DrawTarget::Fill(const Box& deviceBox, DWORD pixel, PixelOp op) {
  // Disjoint clip boxes matter here: where two overlapped, an op that combines with the old pixel
  // would apply twice.
  for (const Box& box : clip_) {
    Box part = box.Intersect(deviceBox);
    if (part.Empty()) continue;
    if (onScreen_ && op == PixelOp::Copy && pixel == 0) {
      Blacken(part);
      continue;
    }
    FillBox(surface_, part, pixel, op);
    MarkChanged(part);
  }
}

bool DrawTarget::Visible(int x, int y) const {
  for (const Box& box : clip_) {
    if (box.Contains(x, y)) return true;
  }
  return false;
}

void DrawTarget::Plot(int x, int y, DWORD pixel, PixelOp op) {
  if (!Visible(x, y)) return;
  WritePixel(surface_, x, y, pixel, op);
  MarkChanged({x, y, x + 1, y + 1});
}

}  // namespace win16
