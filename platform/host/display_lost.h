// What the real-display hosts do when the display server goes away, or keeps them from showing
// as they must: one line on standard error and status 2 at once. No teardown runs: it would wait on
// a connection that is gone.
#pragma once

#include <string>

namespace win16 {

// `kind` names the server's kind ("X", "Wayland"), `display` its name.
[[noreturn]] void EndForLostDisplay(const std::string& kind, const std::string& display);
// The same for a display that this program can no longer use as it must: `message` is the line.
[[noreturn]] void EndWithDisplayLine(const std::string& message);

}  // namespace win16
