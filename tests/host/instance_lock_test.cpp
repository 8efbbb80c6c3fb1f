// Instances meet by display: each lock joined here stands for one running instance.
#include "startup/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "support/instance_meetings.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

class InstanceLocks : public ::testing::Test {
 protected:
  std::unique_ptr<InstanceLock> Join(const std::string& display, InstanceMode mode) {
    return std::make_unique<InstanceLock>(folder.path(), "VARNEL1", display, mode);
  }
  TempDir folder;
};

TEST_F(InstanceLocks, ASaverMeetsOnlySaversADialogMeetsEither) {
  for (const InstanceMeeting& c : kInstanceMeetings) {
    auto first = Join(":1.0", c.first);
    EXPECT_FALSE(first->OtherInstanceRuns());
    EXPECT_EQ(Join(":1.0", c.second)->OtherInstanceRuns(), c.met);
  }
}

TEST_F(InstanceLocks, InstancesOnOtherDisplaysOrWindowsAreNotMet) {
  auto saver = Join(":1.0", InstanceMode::Saver);
  EXPECT_FALSE(Join(":2.0", InstanceMode::Saver)->OtherInstanceRuns());
  EXPECT_FALSE(Join(":1.0/window-0x400001", InstanceMode::Saver)->OtherInstanceRuns());
  auto hack = Join(":1.0/window-0x400001", InstanceMode::Saver);
  EXPECT_FALSE(Join(":1.0/window-0x600001", InstanceMode::Saver)->OtherInstanceRuns());
}

// The kernel drops a lock when its holder ends, however it ends.
TEST_F(InstanceLocks, AnEndedInstanceIsNotMet) {
  Join(":1.0", InstanceMode::Configuration).reset();
  auto saver = Join(":1.0", InstanceMode::Saver);
  EXPECT_FALSE(saver->OtherInstanceRuns());
}

TEST(DisplayFileName, KeepsPlainCharactersAndEscapesTheRest) {
  EXPECT_EQ(DisplayFileName(":1.0"), "%3A1.0");
  EXPECT_EQ(DisplayFileName("../x/y"), "..%2Fx%2Fy");
  EXPECT_EQ(DisplayFileName("wayland-0"), "wayland-0");
}

// A lock held exclusively (by whatever holds it) is a running instance: joining does not wait
// for it.
TEST_F(InstanceLocks, AnExclusivelyHeldLockIsARunningInstanceNotAWait) {
  const auto file = folder.path() / ("VARNEL1@" + DisplayFileName(":1.0") + ".saver.lock");
  const int held = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_TRUE(Join(":1.0", InstanceMode::Saver)->OtherInstanceRuns());
  close(held);
}

// Another user who could make or reach the lock folder could hold the lock: such a folder is
// refused with one line naming it (start-up then runs as the only instance).
TEST(InstanceLockDirectory, AFolderOthersCouldTouchIsRefused) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    std::string message;
  };
  std::vector<Case> cases = {
      {"open to all",
       [](const fs::path& folder) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms(0755));
       },
       "has mode 0755, not 0700"},
      {"a link", [](const fs::path& folder) { fs::create_directory_symlink("/tmp", folder); },
       "is a symbolic link"},
      {"a file", [](const fs::path& folder) { std::ofstream{folder}; }, "is not a folder"},
  };
  if (geteuid() == 0) {
    cases.push_back({"another user's",
                     [](const fs::path& folder) {
                       fs::create_directory(folder);
                       fs::permissions(folder, fs::perms(0700));
                       ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
                     },
                     "belongs to another user"});
  }
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    TempDir parent;
    const fs::path folder = parent.path() / "win16";
    entry.spoil(folder);
    EdgeResult<void> usable = PrepareInstanceLockDirectory(folder);
    ASSERT_FALSE(usable);
    EXPECT_EQ(usable.error().Line(), "lock folder " + folder.string() + ": " + entry.message);
  }
}

// Without XDG_RUNTIME_DIR the folder lies in the user's own state folder, which no other user
// can make first; it is made for this user alone.
TEST(InstanceLockDirectory, WithoutARuntimeFolderItLiesInTheUsersStateFolder) {
  TempDir home;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRuntime = runtime ? runtime : "";
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_STATE_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.path().c_str(), 1);
  const fs::path folder = InstanceLockDirectory();
  EXPECT_EQ(folder, home.path() / ".local/state/win16");
  EXPECT_TRUE(PrepareInstanceLockDirectory(folder));
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700));
  setenv("HOME", savedHome.c_str(), 1);
  if (runtime) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

}  // namespace
}  // namespace win16
