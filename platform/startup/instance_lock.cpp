#include "startup/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace win16 {

InstanceLock::InstanceLock(const std::filesystem::path& directory, const std::string& moduleName) {
  std::error_code ignored;
  if (std::filesystem::create_directories(directory, ignored)) {
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
  }
  std::filesystem::path file = directory / (moduleName + ".lock");
  descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor_ < 0) return;  // no lock to be had: behave as the only instance
  // An exclusive lock can be had only when nobody else holds one. Taking it and then turning
  // it into a shared lock joins the others either way.
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) otherInstanceRuns_ = true;
  ::flock(descriptor_, LOCK_SH);
}

InstanceLock::~InstanceLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::filesystem::path InstanceLockDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return std::filesystem::path(runtime) / "win16";
  return std::filesystem::temp_directory_path() / ("win16-" + std::to_string(::getuid()));
}

}  // namespace win16
