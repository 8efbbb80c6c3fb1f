// Global memory blocks and the extent that readers bound their reads with.
#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/kernel_state.h"
#include "kernel/memory_blocks.h"
#include "support/platform_fixture.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

using GlobalMemoryTest = PlatformTest;

TEST_F(GlobalMemoryTest, MoveableBlocksCountLocks) {
  // Later counts are compared with this one, so blocks that exist before the test do not matter.
  const std::size_t blocks = Ctx().kernel->memory.BlockCount();
  HGLOBAL block = GlobalAlloc(GHND, 100);
  ASSERT_NE(block, 0);
  EXPECT_EQ(GlobalSize(block), 100u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(std::all_of(bytes, bytes + 100, [](BYTE b) { return b == 0; }));
  EXPECT_EQ(GlobalLock(block), bytes);  // a block never moves
  // GlobalFree returns 0 on success and the handle itself on refusal. The block has been locked
  // twice by now.
  EXPECT_EQ(GlobalFree(block), block) << "a locked block is not freed";
  EXPECT_EQ(Ctx().kernel->memory.BlockCount(), blocks + 1);
  // The result tells whether locks remain: two become one (TRUE), one becomes none (FALSE), and a
  // further call stays at none.
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block)) << "unlocking an unlocked block changes nothing";
  EXPECT_EQ(GlobalFree(block), 0);
  EXPECT_EQ(Ctx().kernel->memory.BlockCount(), blocks);
  EXPECT_EQ(GlobalLock(block), nullptr) << "a freed handle is refused";
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFree(block), block);
}

// Locking a fixed block adds no lock to count, so the first unlock already returns FALSE and the
// free succeeds.
TEST_F(GlobalMemoryTest, FixedBlocksNeedNoUnlock) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
  ASSERT_NE(GlobalLock(block), nullptr);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(GlobalMemoryTest, RefusesImpossibleSizesForeignHandlesAndInjectedFaults) {
  EXPECT_EQ(GlobalAlloc(GHND, 0), 0);
  EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFF), 0);
  EXPECT_EQ(GlobalLock(platform().instance()), nullptr);
  // The 1 lets one allocation through before the fault strikes: the first succeeds and the second
  // fails.
  Ctx().faults.Inject(Fault::GlobalAlloc, 1);
  HGLOBAL first = GlobalAlloc(GHND, 4);
  EXPECT_NE(first, 0);
  EXPECT_EQ(GlobalAlloc(GHND, 4), 0);
  EXPECT_EQ(GlobalFree(first), 0);
}

TEST_F(GlobalMemoryTest, BytesAvailableRunToTheEndOfTheBlockHoldingTheAddress) {
  HGLOBAL a = GlobalAlloc(GHND, 64);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 1000);
  auto* aBytes = static_cast<BYTE*>(GlobalLock(a));
  auto* bBytes = static_cast<BYTE*>(GlobalLock(b));
  EXPECT_EQ(BytesAvailableAt(aBytes), 64u);
  EXPECT_EQ(BytesAvailableAt(aBytes + 63), 1u);
  // 1000 - 14 = 986: the extent counts from the address to the block's end, not from its start.
  EXPECT_EQ(BytesAvailableAt(bBytes + 14), 986u);
  int onTheStack = 0;
  EXPECT_EQ(BytesAvailableAt(&onTheStack), 0u);
  GlobalUnlock(a);
  GlobalFree(a);
  // The old pointer serves as an address to look up and is not dereferenced. Freeing one block
  // leaves the other's extent intact.
  EXPECT_EQ(BytesAvailableAt(aBytes), 0u) << "a freed block holds nothing";
  EXPECT_EQ(BytesAvailableAt(bBytes + 999), 1u);
}

}  // namespace
}  // namespace win16
