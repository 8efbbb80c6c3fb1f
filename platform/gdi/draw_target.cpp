/*
 * Clips the writes of one drawing operation to a list of boxes and gathers the area they changed.
 * The constructor builds the list, Restrict narrows it, and Fill and Plot write only inside it,
 * growing the changed box as they go. On a display context the destructor presents that box once.
 */
#include "gdi/draw_target.h"

namespace win16 {

DrawTarget::DrawTarget(const DeviceContext& dc)
    : surface_(TargetSurface(dc)), onScreen_(dc.kind == DcKind::Display) {
  Box bounds{0, 0, surface_.width, surface_.height};
  if (onScreen_) {
    originX_ = dc.region.origin.x;
    originY_ = dc.region.origin.y;
    for (const RECT& visible : dc.region.visible) {
      // Cutting to the surface here keeps later clipped writes within its memory.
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
  if (onScreen_ && !changed_.Empty()) Ctx().host->Present(changed_.ToRect());
}

void DrawTarget::Restrict(const Box& deviceBox) {
  std::vector<Box> kept;
  for (const Box& box : clip_) {
    Box part = box.Intersect(deviceBox);
    if (!part.Empty()) kept.push_back(part);
  }
  clip_ = std::move(kept);
}

// USER's visible rectangles are disjoint, so no pixel gets `op` twice where clip boxes meet.
void DrawTarget::Fill(const Box& deviceBox, DWORD pixel, PixelOp op) {
  for (const Box& box : clip_) {
    Box part = box.Intersect(deviceBox);
    if (part.Empty()) continue;
    if (op == PixelOp::Copy && pixel == 0 && part.left == 0 && part.right == surface_.width) {
      // Black over whole rows: the screen gives the memory of those rows back.
      surface_.ClearRows(part.top, part.bottom);
    } else {
      for (int y = part.top; y < part.bottom; ++y) {
        FillRow(surface_, part.left, y, part.Width(), pixel, op);
      }
    }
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
  // Boxes exclude their right and bottom edges, hence the + 1.
  MarkChanged({x, y, x + 1, y + 1});
}

}  // namespace win16
