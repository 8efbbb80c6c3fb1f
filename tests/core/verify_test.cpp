#include "core/verify.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/context.h"
#include "core/handles.h"

namespace win16 {
namespace {

constexpr const char* kBrokenRule = "the platform broke its own rule at .*: ";

TEST(VerifyDeathTest, NoPlatformRunningStopsAtTheFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StopPlatform();
  EXPECT_DEATH(Ctx(), std::string(kBrokenRule) + "running != nullptr");
}

TEST(VerifyDeathTest, TheTwoLookupsTellAStaleHandleApart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HandleSpace space;
  HandleTable<int> table(space, HandleKind::Global);
  HandleTable<int> other(space, HandleKind::Cursor);
  const WORD handle = table.Add(std::make_unique<int>(7));
  const WORD foreign = other.Add(std::make_unique<int>(8));
  EXPECT_EQ(table.Live(handle), 7);
  table.Remove(handle);
  // A handle the program hands in may be stale or of another kind: the lookup answers null.
  EXPECT_EQ(table.Find(handle), nullptr);
  EXPECT_EQ(table.Find(foreign), nullptr);
  // A handle from the platform's own tables must be live.
  EXPECT_DEATH(table.Live(handle), std::string(kBrokenRule) + "object != nullptr");
}

}  // namespace
}  // namespace win16
