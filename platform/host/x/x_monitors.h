// The monitors of an X screen as RandR and Xinerama report them. Either may leave heads out
// (Xinerama heads that RandR reports as one output, a RandR monitor Xinerama does not know), so
// the list that names more of them wins.
#pragma once

#include <vector>

#include "host/x/x_display.h"

namespace win16 {

struct XArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const XArea&) const = default;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// The monitors, the primary one first; the whole root window when neither extension answers.
std::vector<XArea> ReadMonitors(const XDisplay& display);

// The root window's area.
XArea RootArea(const XDisplay& display);

// Asks RandR to report changes of the screen and its monitors; returns the first event code of
// its events, or 0 when RandR is absent.
std::uint8_t WatchMonitorChanges(const XDisplay& display);

}  // namespace win16
