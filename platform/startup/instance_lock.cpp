#include "startup/instance_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win16 {
namespace {

int OpenLockFile(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
}

// Another instance holds the lock exclusively only for the moment it joins.
constexpr int kSharedLockTries = 1000;

// An exclusive lock can be had only when nobody else holds one. Taking it and then turning it
// into a shared lock joins the others either way. Neither waits: a lock that stays exclusive is
// held by a running instance, which is all this needs to know. Returns whether somebody else
// held it.
bool JoinShared(int descriptor) {
  const bool othersHold = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
  for (int tries = 0; tries < kSharedLockTries; ++tries) {
    if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) break;
    sched_yield();
  }
  return othersHold;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& directory, const std::string& moduleName,
                           const std::string& display, InstanceMode mode) {
  const std::string stem = moduleName + "@" + DisplayFileName(display);
  displayLock_ = OpenLockFile(directory / (stem + ".lock"));
  if (displayLock_ < 0) return;  // no lock to be had: behave as the only instance
  const bool anyRuns = JoinShared(displayLock_);
  saverLock_ = OpenLockFile(directory / (stem + ".saver.lock"));
  if (mode == InstanceMode::Configuration) {
    otherInstanceRuns_ = anyRuns;
    if (saverLock_ >= 0) ::close(saverLock_);
    saverLock_ = -1;
    return;
  }
  // A saver meets only savers: an open configuration dialog holds no saver lock.
  if (saverLock_ >= 0) otherInstanceRuns_ = JoinShared(saverLock_);
}

InstanceLock::~InstanceLock() {
  if (saverLock_ >= 0) ::close(saverLock_);
  if (displayLock_ >= 0) ::close(displayLock_);
}

std::filesystem::path InstanceLockDirectory() {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (set(runtime)) return std::filesystem::path(runtime) / "win16";
  const char* state = std::getenv("XDG_STATE_HOME");
  if (set(state)) return std::filesystem::path(state) / "win16";
  const char* home = std::getenv("HOME");
  if (!set(home)) {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : "/";
  }
  return std::filesystem::path(home) / ".local/state/win16";
}

EdgeResult<void> PrepareInstanceLockDirectory(const std::filesystem::path& directory) {
  const auto refused = [&](std::string message) {
    return EdgeError{"lock folder " + directory.string(), "", std::move(message)};
  };
  std::error_code ignored;
  std::filesystem::create_directories(directory.parent_path(), ignored);
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    return refused(std::string("cannot be made: ") + std::strerror(errno));
  }
  struct stat found;
  if (::lstat(directory.c_str(), &found) != 0) return refused(std::strerror(errno));
  if (S_ISLNK(found.st_mode)) return refused("is a symbolic link");
  if (!S_ISDIR(found.st_mode)) return refused("is not a folder");
  if (found.st_uid != ::getuid()) return refused("belongs to another user");
  if ((found.st_mode & 07777) != 0700) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(found.st_mode & 07777));
    return refused(std::string("has mode ") + mode + ", not 0700");
  }
  return {};
}

std::string DisplayFileName(const std::string& display) {
  std::string name;
  for (const unsigned char byte : display) {
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_';
    if (plain) {
      name += static_cast<char>(byte);
      continue;
    }
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
    name += escaped;
  }
  return name;
}

}  // namespace win16
