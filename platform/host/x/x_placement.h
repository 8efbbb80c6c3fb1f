// Where the platform's screen shows in an X window: whole and centred, black round it, and
// scaled down, its aspect kept, when the window is smaller than the screen.
#pragma once

#include <utility>

#include "host/x/x_monitors.h"
#include "win16/types.h"

namespace win16 {

struct Placement {
  static Placement Fit(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

  bool Scaled() const { return shown.width != screenWidth || shown.height != screenHeight; }
  // The window's pixels that show the screen area `area`, rounded outwards.
  XArea Showing(const RECT& area) const;
  // The screen point a window point shows, held to the screen's edges.
  POINT ToScreen(int x, int y) const;
  // The window point that shows the screen point `point`.
  std::pair<int, int> ToWindow(POINT point) const;

  int screenWidth = 0;
  int screenHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  XArea shown;  // window coordinates of the whole screen
};

}  // namespace win16
