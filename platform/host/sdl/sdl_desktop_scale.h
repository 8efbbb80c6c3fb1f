// How far the desktop scales its windows up for a dense screen: the integer factor the
// platform draws its look at (Host::Scale), and how SDL's coordinates meet the screen's pixels.
#pragma once

namespace win16 {

// On X, GDK_SCALE where it is set, else Xft.dpi of the X resources over 96 (XDesktopScale); on
// Wayland the primary output's scale; 1 where neither says more.
int DesktopScale();

// Screen pixels to a unit of SDL's window and display coordinates, each way: on Wayland the
// primary output's scale, as SDL measures in the compositor's logical units there; 1 on X.
int PixelsPerPoint();

}  // namespace win16
