// Where one drawing operation on a context writes: the context's surface, how its logical
// coordinates land on that surface and the boxes it may touch. On a display context the boxes are
// the visible rectangles that USER gave it, whatever the operation drew joins the screen's lit
// areas, and whatever it changed is presented to the host when the target goes out of scope.
#pragma once

#include <span>
#include <vector>

#include "gdi/box.h"
#include "gdi/gdi_state.h"
#include "gdi/pixels.h"

namespace win16 {

class DrawTarget {
 public:
  explicit DrawTarget(const DeviceContext& dc);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  Surface& surface() const { return surface_; }
  std::span<const Box> clip() const { return clip_; }
  // Logical coordinates on the surface: mapped by the context's mapping mode, then moved by
  // the display origin. A mapped box is put the right way round.
  int DeviceX(int x) const { return mapping_.X(x) + originX_; }
  int DeviceY(int y) const { return mapping_.Y(y) + originY_; }
  Box ToDevice(const Box& logical) const;
  const Mapping& mapping() const { return mapping_; }

  // Keeps drawing inside `deviceBox` as well (DrawText's rectangle).
  void Restrict(const Box& deviceBox);
  // Fills the part of `deviceBox` inside the clip.
  void Fill(const Box& deviceBox, DWORD pixel, PixelOp op);
  // Sets one device pixel when it lies inside the clip.
  void Plot(int x, int y, DWORD pixel, PixelOp op);
  bool Visible(int x, int y) const;
  // Records that the caller wrote inside `deviceBox` directly.
  void MarkChanged(const Box& deviceBox) {
    changed_ = changed_.Union(deviceBox);
    drawn_ = drawn_.Union(deviceBox);
  }

 private:
  // The screen's lit areas take in what this operation drew so far.
  void RecordDrawn();
  // Black over `part` of the screen: only what is lit there is written, and only that changed.
  void Blacken(const Box& part);

  Surface& surface_;
  bool onScreen_;
  Mapping mapping_;
  int originX_;
  int originY_;
  std::vector<Box> clip_;
  Box changed_;
  Box drawn_;  // on the screen: written and not yet among its lit areas
};

}  // namespace win16
