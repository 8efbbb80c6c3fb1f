// The instance record where a display keeps none of its own (Wayland): lock files. Each
// instance holds a shared lock on one file per display for its whole life, and a saver one more
// on its display's saver file; the kernel drops the locks when a process dies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/edge_error.h"
#include "host/instance_record.h"

namespace win16 {

class InstanceLock final : public InstanceRecord {
 public:
  // Joins the instances of `moduleName` on the display `display` whose locks live in
  // `directory`.
  InstanceLock(const std::filesystem::path& directory, const std::string& moduleName,
               const std::string& display, InstanceMode mode);
  ~InstanceLock() override;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool OtherInstanceRuns() const override { return otherInstanceRuns_; }

 private:
  int displayLock_ = -1;
  int saverLock_ = -1;
  bool otherInstanceRuns_ = false;
};

// ${XDG_RUNTIME_DIR}/win16; where that is unset, a folder under the user's own home, which no
// other user can make first: ${XDG_STATE_HOME:-$HOME/.local/state}/win16.
std::filesystem::path InstanceLockDirectory();

// Makes the lock folder (mode 0700, its parents as needed) when it is missing. Another user who
// could make or reach it could hold the lock, so it is used only when it is a folder, not a
// link, owned by this user, with mode 0700; otherwise this gives the reason in one line naming
// the folder.
EdgeResult<void> PrepareInstanceLockDirectory(const std::filesystem::path& directory);

// The part of a lock file's name that names `display`: letters, digits, '.', '-' and '_' as
// they are, every other byte as %XX, so that no display name reaches outside the folder.
std::string DisplayFileName(const std::string& display);

}  // namespace win16
