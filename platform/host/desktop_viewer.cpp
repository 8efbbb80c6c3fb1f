#include "host/desktop_viewer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace win16 {

void OpenWithDesktopViewer(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).string();
  // The first child starts the viewer and ends at once, so the viewer is left to init and
  // is never waited for; only the short-lived first child is collected here.
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace win16
