// Tells whether another instance of the module runs for this user. Each instance holds a shared
// lock on one file for its whole life; the kernel drops the lock when a process dies, so a
// crashed instance never blocks the next one.
#pragma once

#include <filesystem>
#include <string>

namespace win16 {

class InstanceLock {
 public:
  // Joins the instances of `moduleName` whose locks live in `directory`.
  InstanceLock(const std::filesystem::path& directory, const std::string& moduleName);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance already held the lock as this one joined.
  bool OtherInstanceRuns() const { return otherInstanceRuns_; }

 private:
  int descriptor_ = -1;
  bool otherInstanceRuns_ = false;
};

// ${XDG_RUNTIME_DIR}/win16, or a per-user folder under /tmp when that is unset.
std::filesystem::path InstanceLockDirectory();

}  // namespace win16
