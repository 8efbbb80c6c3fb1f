// The xcb host on its own under a private X server: what changed reaches the screen pixel for
// pixel, the black the present skips included.
#include <cstdlib>

#include "display/x_server.h"
#include "host/backends.h"

namespace win16 {
namespace {

constexpr RECT kWholeScreen{0, 0, kXScreenWidth, kXScreenHeight};

class XHostTest : public RealDisplayTest {
 protected:
  std::unique_ptr<Host> Open() {
    setenv("DISPLAY", x().display().c_str(), 1);
    EdgeResult<std::unique_ptr<Host>> host = MakeXSaverHost();
    if (!host) {
      ADD_FAILURE() << host.error().Line();
      return nullptr;
    }
    return std::move(*host);
  }

  // Sends what changed: the host does so when the platform next waits.
  static void Flush(Host& host) { host.NextEvent(host.Ticks() + 1); }

  // The first screen point where the X screen does not show `screen`, or nullopt for none.
  std::optional<POINT> FirstDifference(const Surface& screen) {
    const RgbImage shot = x().Screenshot();
    if (shot.width != screen.width || shot.height != screen.height) return POINT{-1, -1};
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        const RGBQUAD colour = screen.ColorAt(x, y);
        if (shot.At(x, y) != RgbColor{colour.rgbRed, colour.rgbGreen, colour.rgbBlue}) {
          return POINT{static_cast<SHORT>(x), static_cast<SHORT>(y)};
        }
      }
    }
    return std::nullopt;
  }

  // Whether the X screen comes to show the host's screen, the host handling its events meanwhile
  // (the window's exposure among them).
  bool ScreenShows(Host& host) {
    std::optional<POINT> differs;
    const bool shown = PollUntil([&] {
      Flush(host);
      return !(differs = FirstDifference(host.Screen()));
    });
    if (differs) ADD_FAILURE() << "differs at " << differs->x << ", " << differs->y;
    return shown;
  }
};

TEST_F(XHostTest, ShowsEveryPixelOfWhatChangedLitToItsEdgesAndBlackAround) {
  std::unique_ptr<Host> host = Open();
  ASSERT_TRUE(host);
  Surface& screen = host->Screen();
  ASSERT_EQ(screen.bitsPerPixel, 8);
  for (int i = 1; i < 256; ++i) screen.palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) *screen.At(x, y) = BYTE(1 + (x + 3 * y) % 255);
  }
  screen.lit.Add(kWholeScreen);
  host->TopLevelWindowsChanged(
      std::vector<TopLevelWindow>{{1, kWholeScreen, {}, true, true, "Saver"}});
  host->Present(kWholeScreen);
  EXPECT_TRUE(ScreenShows(*host));

  // As a slideshow changes pictures: black over everything, then a few lit pixels, at the
  // screen's edges and on either side of where the present skips black a cache line at a time,
  // inside a lit area of their own each and in one lit area across the screen.
  std::fill(screen.pixels.begin(), screen.pixels.end(), BYTE{0});
  screen.lit.Clear();
  const POINT lit[] = {{0, 0},    {1023, 0}, {63, 10},    {64, 11},   {65, 12},    {959, 13},
                       {960, 14}, {0, 400},  {1023, 400}, {500, 767}, {1023, 767}, {128, 600}};
  for (const POINT& point : lit) {
    *screen.At(point.x, point.y) = 200;
    screen.lit.Add(RECT{static_cast<SHORT>(point.x), static_cast<SHORT>(point.y),
                        static_cast<SHORT>(point.x + 1), static_cast<SHORT>(point.y + 1)});
  }
  host->Present(kWholeScreen);
  EXPECT_TRUE(ScreenShows(*host));
  screen.lit.Clear();
  screen.lit.Add(RECT{0, 0, 1024, 768});
  host->Present(kWholeScreen);
  EXPECT_TRUE(ScreenShows(*host));

  // Lit rows between the first and the last that reach farther to either side.
  std::fill(screen.pixels.begin(), screen.pixels.end(), BYTE{0});
  for (const POINT& point : {POINT{500, 5}, POINT{501, 700}, POINT{2, 300}, POINT{1020, 301}}) {
    *screen.At(point.x, point.y) = 90;
  }
  host->Present(kWholeScreen);
  EXPECT_TRUE(ScreenShows(*host));
}

}  // namespace
}  // namespace win16
