// Sending the platform's screen to SDL window surfaces: the areas that changed since the last
// send, and the copy of an area through the system palette into a surface's own pixel format.
#pragma once

#include <SDL.h>

#include <vector>

#include "core/surface.h"

namespace win16 {

// The screen areas drawn since they were last sent. Past a handful of areas they merge into
// their bounding box: one larger copy costs less than many window-surface updates.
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
bool IsEmpty(const RECT& area);

// Copies `area` of the screen (screen coordinates, inside the screen) into `target`, whose
// top-left pixel shows the screen point `origin`; the part beyond `target` is left out.
// Returns the part of `target` written, empty when nothing was.
SDL_Rect CopyScreenArea(const Surface& screen, const RECT& area, POINT origin, SDL_Surface& target);

}  // namespace win16
