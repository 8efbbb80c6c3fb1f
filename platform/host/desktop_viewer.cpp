#include "host/desktop_viewer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace win16 {
namespace {

// Reads until the other end closes: true when nothing came.
bool NothingCame(int fd) {
  char byte = 0;
  for (;;) {
    const ssize_t got = read(fd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 0;
  }
}

void SayFailed(int fd) {
  const char failed = 1;
  (void)!write(fd, &failed, 1);
}

}  // namespace

bool OpenWithDesktopViewer(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).string();
  // The viewer's process tells through a pipe that closes on exec whether the exec failed: a
  // byte comes only then. The first child starts the viewer and ends at once, so the viewer is
  // left to init and is never waited for; only the short-lived first child is collected here.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    const pid_t viewer = fork();
    if (viewer == 0) {
      execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
      SayFailed(report[1]);
      _exit(127);
    }
    if (viewer < 0) SayFailed(report[1]);
    _exit(0);
  }
  close(report[1]);
  const bool started = NothingCame(report[0]);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return started;
}

}  // namespace win16
