// How far a desktop on X scales its windows up for a dense screen: the whole factor the platform
// draws its look at there (Host::Scale), for the SDL host and the xcb host alike.
#pragma once

#include <string_view>

namespace win16 {

// `gdkScale` (GDK_SCALE) where it holds a positive number, else Xft.dpi of the X server's
// resource database (the RESOURCE_MANAGER text, "Xft.dpi:\t192\n...") over 96, each rounded to
// the nearest whole factor; 1 where neither says more, and never beyond kLargestScale.
int XDesktopScale(const char* gdkScale, std::string_view resources);

}  // namespace win16
