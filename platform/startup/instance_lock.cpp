#include "startup/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace win16 {
namespace {

int OpenLockFile(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// An exclusive lock can be had only when nobody else holds one. Taking it and then turning it
// into a shared lock joins the others either way. Returns whether somebody else held it.
bool JoinShared(int descriptor) {
  const bool othersHold = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
  ::flock(descriptor, LOCK_SH);
  return othersHold;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& directory, const std::string& moduleName,
                           const std::string& display, InstanceMode mode) {
  std::error_code ignored;
  if (std::filesystem::create_directories(directory, ignored)) {
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
  }
  const std::string stem = moduleName + "@" + DisplayFileName(display);
  displayLock_ = OpenLockFile(directory / (stem + ".lock"));
  if (displayLock_ < 0) return;  // no lock to be had: behave as the only instance
  otherInstanceRuns_ = JoinShared(displayLock_);
  saverLock_ = OpenLockFile(directory / (stem + ".saver.lock"));
  if (saverLock_ < 0) return;
  if (mode == InstanceMode::Saver) {
    if (JoinShared(saverLock_)) otherMode_ = InstanceMode::Saver;
    return;
  }
  // A configuration instance only looks whether a saver holds the file.
  if (::flock(saverLock_, LOCK_EX | LOCK_NB) != 0) otherMode_ = InstanceMode::Saver;
  ::close(saverLock_);
  saverLock_ = -1;
}

InstanceLock::~InstanceLock() {
  if (saverLock_ >= 0) ::close(saverLock_);
  if (displayLock_ >= 0) ::close(displayLock_);
}

std::filesystem::path InstanceLockDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return std::filesystem::path(runtime) / "win16";
  return std::filesystem::temp_directory_path() / ("win16-" + std::to_string(::getuid()));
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
