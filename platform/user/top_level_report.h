// What the host hears of the program's top-level windows.
#pragma once

namespace win16 {

// Tells the host the top-level windows (topmost first) when they differ from what it was told
// last: their place, caption bar and visibility.
void ReportTopLevelWindows();

}  // namespace win16
