// The module's instances meet on the X display itself, through selections that the server
// drops with the program that owns them.
#include <cstdlib>

#include "display/x_server.h"
#include "host/backends.h"
#include "support/instance_meetings.h"

namespace win16 {
namespace {

// JoinXInstances is given no display name, so DISPLAY has to point at the test's server before the
// first Join.
class XInstanceRecords : public RealDisplayTest {
 protected:
  void SetUp() override {
    RealDisplayTest::SetUp();
    // A skip can leave x() with no server to refer to, so it is not called then.
    if (!IsSkipped()) setenv("DISPLAY", x().display().c_str(), 1);
  }
  static std::unique_ptr<InstanceRecord> Join(InstanceMode mode, const std::string& place = "") {
    std::unique_ptr<InstanceRecord> record = JoinXInstances("VARNEL1", place, mode);
    EXPECT_TRUE(record) << "no record on the display";
    return record;
  }
};

TEST_F(XInstanceRecords, ASaverMeetsOnlySaversADialogMeetsEither) {
  for (const InstanceMeeting& c : kInstanceMeetings) {
    // Both records live to the end of the loop body: the second has a first to meet, and the next
    // pair starts with neither.
    auto first = Join(c.first);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->OtherInstanceRuns());
    auto second = Join(c.second);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->OtherInstanceRuns(), c.met);
  }
}

TEST_F(XInstanceRecords, AnEndedInstanceOrOneInAnotherWindowIsNotMet) {
  Join(InstanceMode::Saver).reset();
  auto saver = Join(InstanceMode::Saver);
  ASSERT_TRUE(saver);
  EXPECT_FALSE(saver->OtherInstanceRuns());
  // `saver` is still held here under the empty place, so the answer shows that the place alone
  // keeps the two apart.
  auto hack = Join(InstanceMode::Saver, "/window-0x400001");
  ASSERT_TRUE(hack);
  EXPECT_FALSE(hack->OtherInstanceRuns());
  auto second = Join(InstanceMode::Saver, "/window-0x400001");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->OtherInstanceRuns());
}

}  // namespace
}  // namespace win16
