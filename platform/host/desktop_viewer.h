// Opening a file with the desktop's own viewer for its type, as a user's double-click would.
#pragma once

#include <filesystem>

namespace win16 {

// Starts `xdg-open FILE` and does not wait for it: the viewer lives on by itself, and no
// process is left behind for this program to collect. False when xdg-open could not be
// started (it is not on PATH, or no process can be made).
bool OpenWithDesktopViewer(const std::filesystem::path& file);

}  // namespace win16
