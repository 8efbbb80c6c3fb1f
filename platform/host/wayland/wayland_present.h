// Drawing the platform's screen into the view that shows it: the screen centred in the view's
// buffer pixels (the output's scale honoured, a fractional one too, so nothing is blurred),
// black round it. On an output smaller than the screen those pixels take the screen's size in
// the output's shape and the compositor scales them down to the view. Where the view has a
// sub-surface, only the screen's lit part is drawn, into buffers of its size placed over the
// view's black; else the screen whole into buffers of the view's size. Two buffers take turns;
// each gets only what it misses, the compositor is told only what changed, and a new frame waits
// for the compositor's frame callback.
#pragma once

#include "core/areas.h"
#include "core/surface.h"
#include "host/wayland/wayland_views.h"

namespace win16 {

// Where the screen lies in a view's buffer.
struct WaylandLayout {
  int bufferWidth = 0;
  int bufferHeight = 0;
  int x = 0;  // the buffer pixel that shows the screen's top-left corner
  int y = 0;
  int bufferScale = 1;
  bool stretched = false;  // the viewport fits the buffer to the view

  // The screen point a point of the view (in the compositor's logical units) shows, held to the
  // screen's edges.
  POINT ToScreen(const WaylandView& view, const Surface& screen, double x, double y) const;
};

WaylandLayout LayoutOf(const WaylandView& view, const Surface& screen);

// Draws into `view` what changed of the screen (all of it with `whole`) and commits it; false
// when the view cannot take a frame now (one is on its way, both buffers are held, no memory):
// the change then waits.
bool DrawScreen(WaylandDisplay& display, WaylandView& view, const Surface& screen,
                const AreaSet& changed, bool whole);

}  // namespace win16
