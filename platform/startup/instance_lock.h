// Tells whether another instance of the module runs for this user. Each instance holds a shared
// lock on one file for its whole life; the kernel drops the lock when a process dies, so a
// crashed instance never blocks the next one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/edge_error.h"

namespace win16 {

class InstanceLock {
 public:
  // Joins the instances of `moduleName` whose locks live in `directory`, without waiting.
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

// Makes the lock folder (mode 0700) when it is missing. Another user who could make or reach
// it first could hold the lock and keep the saver from ever showing, so it is used only when
// it is a folder, not a link, owned by this user, with mode 0700; otherwise this gives the
// reason in one line naming the folder.
EdgeResult<void> PrepareInstanceLockDirectory(const std::filesystem::path& directory);

}  // namespace win16
