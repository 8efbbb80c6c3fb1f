// The scale of a desktop on X, from GDK_SCALE and the resource database's Xft.dpi.
#include <gtest/gtest.h>

#include "host/desktop_scale.h"

namespace win16 {
namespace {

TEST(XDesktopScale, ComesFromGdkScaleElseXftDpi) {
  struct Case {
    const char* gdkScale;
    std::string_view resources;
    int scale;
  };
  const Case cases[] = {
      {nullptr, "", 1},
      {nullptr, "Xft.dpi:\t192\n", 2},
      {nullptr, "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t288", 3},
      {nullptr, "Xft.dpi: 144\n", 2},  // 1.5 rounds up
      {nullptr, "Xft.dpi:\t120\n", 1},
      {nullptr, "Xft.dpix:\t192\nXft.dpi:\twide\n", 1},
      {nullptr, "Xft.dpi:\t9600\n", 8},  // held to the largest scale
      {"2", "", 2},
      {"3", "Xft.dpi:\t192\n", 3},  // GDK_SCALE first
      {"0", "Xft.dpi:\t192\n", 2},  // no scale: Xft.dpi says
      {"big", "", 1},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(XDesktopScale(entry.gdkScale, entry.resources), entry.scale)
        << (entry.gdkScale != nullptr ? entry.gdkScale : "(unset)") << " / " << entry.resources;
  }
}

}  // namespace
}  // namespace win16
