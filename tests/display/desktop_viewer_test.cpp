// The hosts' help viewer: the file goes to `xdg-open` as an absolute path, and the program
// goes on without waiting for the viewer; without xdg-open the call says it started nothing.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "display/x_server.h"
#include "host/desktop_viewer.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

// An xdg-open of our own first on PATH: it notes what it was asked to open.
TEST(DesktopViewer, HandsTheFileToXdgOpen) {
  TempDir bin("bin");
  WriteFileText(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
  chmod((bin / "xdg-open").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
  const bool started = OpenWithDesktopViewer("control.hlp");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(started);
  const std::string expected = (std::filesystem::current_path() / "control.hlp").string();
  EXPECT_TRUE(PollUntil([&] { return ReadFileText(bin / "opened") == expected; }))
      << "xdg-open was not asked for " << expected;
}

TEST(DesktopViewer, SaysSoWhenXdgOpenIsNotThere) {
  TempDir empty("bin");
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", empty.path().c_str(), 1);
  const bool started = OpenWithDesktopViewer("control.hlp");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_FALSE(started);
}

}  // namespace
}  // namespace win16
