// The display backends, as start-up makes them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/edge_error.h"
#include "core/host.h"
#include "host/instance_record.h"

namespace win16 {

struct Script;  // host/headless/script.h

struct ScreenFormat {
  int width;
  int height;
  int bitsPerPixel;  // 4, 8, 24 or 32
};

// "WxH" or "WxHxB"; nullopt for anything else.
std::optional<ScreenFormat> ParseScreenFormat(std::string_view text);

// Device pixels to a pixel of the standard look (Host::Scale) that WIN16_SCALE may ask for.
inline constexpr int kLargestScale = 8;

std::unique_ptr<Host> MakeHeadlessHost(ScreenFormat format, DWORD startTicks, Script script,
                                       int scale = 1);

// The real displays' hosts below take the look's scale (Host::Scale) from `scale` where given,
// else from the desktop.

// Opens the real display; with a format, the screen runs in a window of that size.
EdgeResult<std::unique_ptr<Host>> MakeSdlHost(std::optional<ScreenFormat> format,
                                              std::optional<int> scale);

// Saver mode on X: covers every monitor of DISPLAY and takes the keyboard and the pointer.
EdgeResult<std::unique_ptr<Host>> MakeXSaverHost(std::optional<int> scale = std::nullopt);

// Saver mode on Wayland: holds the session (locked where the compositor can lock it) and covers
// every output.
EdgeResult<std::unique_ptr<Host>> MakeWaylandSaverHost(std::optional<int> scale = std::nullopt);

// Runs the screen inside an existing X window, as xscreensaver asks: `window` is "root" or the
// window's id (decimal or 0x hex).
EdgeResult<std::unique_ptr<Host>> MakeXHostInWindow(std::string_view window,
                                                    std::optional<int> scale = std::nullopt);

// Joins the instances of `moduleName` on DISPLAY's screen, at `place` there ("" for the whole
// screen, or a text naming the given window); null when the display cannot be reached.
std::unique_ptr<InstanceRecord> JoinXInstances(const std::string& moduleName,
                                               const std::string& place, InstanceMode mode);

}  // namespace win16
