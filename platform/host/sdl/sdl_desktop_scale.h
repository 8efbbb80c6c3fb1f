// How far the desktop scales its windows up for a dense screen: the integer factor the
// platform draws its look at (Host::Scale).
#pragma once

namespace win16 {

// On X, GDK_SCALE where it is set, else Xft.dpi of the X resources over 96, rounded to the
// nearest whole factor; 1 where neither says more. On Wayland 1: SDL leaves the output's scale
// to the compositor there, which draws the window at that scale.
int DesktopScale();

}  // namespace win16
