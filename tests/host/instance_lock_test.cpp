// Instances meet by display: each lock joined here stands for one running instance.
#include "startup/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

#include "support/temp_dir.h"

namespace win16 {
namespace {

class InstanceLocks : public ::testing::Test {
 protected:
  std::unique_ptr<InstanceLock> Join(const std::string& display, InstanceMode mode) {
    return std::make_unique<InstanceLock>(folder.path(), "VARNEL1", display, mode);
  }
  TempDir folder;
};

TEST_F(InstanceLocks, AnInstanceOnTheSameDisplayIsMetWithItsMode) {
  struct Case {
    InstanceMode first;
    InstanceMode met;
  };
  for (const Case& c : {Case{InstanceMode::Saver, InstanceMode::Saver},
                        Case{InstanceMode::Configuration, InstanceMode::Configuration}}) {
    auto first = Join(":1.0", c.first);
    EXPECT_FALSE(first->OtherInstanceRuns());
    auto second = Join(":1.0", InstanceMode::Saver);
    EXPECT_TRUE(second->OtherInstanceRuns());
    EXPECT_EQ(second->OtherInstanceMode(), c.met);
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
  const auto file = folder.path() / ("VARNEL1@" + DisplayFileName(":1.0") + ".lock");
  const int held = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_TRUE(Join(":1.0", InstanceMode::Saver)->OtherInstanceRuns());
  close(held);
}

}  // namespace
}  // namespace win16
