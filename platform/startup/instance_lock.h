// Tells whether another instance of the module runs on the same display, and in which mode.
// Each instance holds a shared lock on one file per display for its whole life, and a saver
// one more on its display's saver file; the kernel drops the locks when a process dies, so a
// crashed instance never blocks the next one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/edge_error.h"

namespace win16 {

enum class InstanceMode { Saver, Configuration };

class InstanceLock {
 public:
  // Joins the instances of `moduleName` on the display `display` whose locks live in
  // `directory`.
  InstanceLock(const std::filesystem::path& directory, const std::string& moduleName,
               const std::string& display, InstanceMode mode);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance already held the lock as this one joined.
  bool OtherInstanceRuns() const { return otherInstanceRuns_; }
  // Whether a saver was among the instances met; meaningful only when one was met.
  InstanceMode OtherInstanceMode() const { return otherMode_; }

 private:
  int displayLock_ = -1;
  int saverLock_ = -1;
  bool otherInstanceRuns_ = false;
  InstanceMode otherMode_ = InstanceMode::Configuration;
};

// ${XDG_RUNTIME_DIR}/win16, or a per-user folder under /tmp when that is unset.
std::filesystem::path InstanceLockDirectory();

// Makes the lock folder (mode 0700) when it is missing. Another user who could make or reach
// it first could hold the lock and keep the saver from ever showing, so it is used only when
// it is a folder, not a link, owned by this user, with mode 0700; otherwise this gives the
// reason in one line naming the folder.
EdgeResult<void> PrepareInstanceLockDirectory(const std::filesystem::path& directory);

// The part of a lock file's name that names `display`: letters, digits, '.', '-' and '_' as
// they are, every other byte as %XX, so that no display name reaches outside the folder.
std::string DisplayFileName(const std::string& display);

}  // namespace win16
