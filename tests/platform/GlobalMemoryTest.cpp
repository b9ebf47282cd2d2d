/*
 * Tests an emulation of the GlobalAlloc family: zeroed allocation, lock counting, resize rules for
 * unlocked, locked and fixed blocks, freeing, the null handle, the size limit and injected
 * failures. The fixture records the live block count at set-up and compares it at tear-down, so
 * any test that leaks a block fails. Tear-down also clears pending injected failures, so one
 * test's unused failures cannot make a later test's allocations fail. Two helpers write the byte
 * pattern 0, 1, 2, ... into a movable block and check it back, which lets resize tests show that
 * the old bytes survived a move.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/GlobalMemory.h"

namespace {

class GlobalMemory : public ::testing::Test {
 protected:
  // Taken before the test body, so blocks still alive from earlier tests are not counted against
  // this one.
  void SetUp() override { liveBefore_ = platform::LiveGlobalBlocks(); }
  // Tear-down runs even when an ASSERT ended the body early, so failure counters are reset here
  // rather than in each test.
  void TearDown() override {
    platform::FailNextGlobalAllocs(0);
    platform::FailNextGlobalReAllocs(0);
    EXPECT_EQ(platform::LiveGlobalBlocks(), liveBefore_) << "a block was not freed";
  }

 private:
  size_t liveBefore_ = 0;
};

// A movable block of n bytes holding 0, 1, 2, ...
HGLOBAL CountingBlock(size_t n) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  // The cast wraps the pattern: byte 256 holds 0 again. Allocation and lock are assumed to
  // succeed.
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(i);
  GlobalUnlock(h);
  return h;
}

// Only the first n bytes are checked, so a block grown past n still passes. Once a byte differs,
// the && keeps the result false.
bool HoldsCounting(HGLOBAL h, size_t n) {
  const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
  bool same = true;
  for (size_t i = 0; i < n; ++i) same = same && p[i] == static_cast<unsigned char>(i);
  GlobalUnlock(h);
  return same;
}

TEST_F(GlobalMemory, AllocAnswersAZeroedBlockOfTheSizeAsked) {
  // The count is taken here, after set-up, so the +1 below measures only this allocation.
  const size_t live = platform::LiveGlobalBlocks();
  const HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live + 1);
  EXPECT_EQ(GlobalSize(h), 100u);
  const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0) << "byte " << i;
  GlobalUnlock(h);
  // GlobalFree answers null on success and the handle itself on failure; see the second free
  // further down.
  EXPECT_EQ(GlobalFree(h), 0u);
}

TEST_F(GlobalMemory, LocksAreCountedAndAnswerTheSameData) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  void* first = GlobalLock(h);
  EXPECT_EQ(GlobalLock(h), first);
  EXPECT_EQ(platform::GlobalLockCount(h), 2u);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  // While the count is still above zero, unlock answers nonzero. At zero it answers FALSE, and
  // unlocking an unlocked block also answers FALSE without taking the count below zero.
  EXPECT_NE(GlobalUnlock(h), FALSE) << "still locked once";
  EXPECT_EQ(GlobalUnlock(h), FALSE) << "now unlocked";
  EXPECT_EQ(GlobalUnlock(h), FALSE) << "was not locked";
  EXPECT_EQ(platform::GlobalLockCount(h), 0u);
  GlobalFree(h);
}

TEST_F(GlobalMemory, ReAllocMovesAnUnlockedBlockAndKeepsItsBytes) {
  const HGLOBAL h = CountingBlock(16);
  void* before = GlobalLock(h);
  // The block is unlocked before the resize because a locked block may not move.
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 32, GMEM_ZEROINIT), h);
  auto* after = static_cast<unsigned char*>(GlobalLock(h));
  // Moving on every resize means any code that keeps a pointer across GlobalReAlloc shows up in
  // tests.
  EXPECT_NE(static_cast<void*>(after), before) << "unlocked blocks move on every resize";
  EXPECT_EQ(GlobalSize(h), 32u);
  // GMEM_ZEROINIT zeroes only the added bytes 16 to 31. The first 16 keep the pattern, as checked
  // below.
  for (int i = 16; i < 32; ++i) EXPECT_EQ(after[i], 0) << "added byte " << i;
  GlobalUnlock(h);
  EXPECT_TRUE(HoldsCounting(h, 16));
  GlobalFree(h);
}

TEST_F(GlobalMemory, ALockedBlockStaysWhereItIs) {
  const HGLOBAL h = CountingBlock(16);
  void* data = GlobalLock(h);
  // While the block is locked it refuses to grow from 16 to 17 bytes, with or without
  // GMEM_MOVEABLE, and its size stays 16.
  EXPECT_EQ(GlobalReAlloc(h, 17, 0), 0u) << "growth past its storage would move it";
  EXPECT_EQ(GlobalReAlloc(h, 17, GMEM_MOVEABLE), 0u) << "not even when moving is allowed";
  EXPECT_EQ(GlobalSize(h), 16u);
  // Shrinking to 8 and growing back to 16 stay within the original storage. HoldsCounting(h, 16)
  // later shows that bytes 8 to 15 survived the shrink.
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), h) << "shrinking works in place";
  EXPECT_EQ(GlobalReAlloc(h, 16, 0), h) << "and growing back into the same storage";
  EXPECT_EQ(GlobalLock(h), data);
  // One lock from before the resizes plus one from the line above.
  EXPECT_EQ(platform::GlobalLockCount(h), 2u);
  GlobalUnlock(h);
  GlobalUnlock(h);
  EXPECT_TRUE(HoldsCounting(h, 16));
  GlobalFree(h);
}

TEST_F(GlobalMemory, AFixedBlockMovesOnlyWhenTheCallAllowsIt) {
  const HGLOBAL h = GlobalAlloc(GMEM_FIXED, 8);
  // A fixed block can grow only when the call passes GMEM_MOVEABLE, and the handle stays the same.
  EXPECT_EQ(GlobalReAlloc(h, 16, 0), 0u);
  EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalSize(h), 16u);
  GlobalFree(h);
}

TEST_F(GlobalMemory, FreeReleasesALockedBlockAndTheHandleStaysInvalid) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  GlobalLock(h);
  // Free succeeds even though the block is still locked once.
  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(GlobalFree(h), h) << "a second free fails";
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  // Each query on a freed handle gives the same answer as for a handle that was never valid.
  EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), 0u);
  const HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 4);
  // Because ids are never reused, a stale handle cannot reach a newer block.
  EXPECT_NE(next, h) << "ids are not handed out again";
  GlobalFree(next);
}

TEST_F(GlobalMemory, TheNullHandleIsNoBlock) {
  EXPECT_EQ(GlobalLock(0), nullptr);
  EXPECT_EQ(GlobalUnlock(0), FALSE);
  EXPECT_EQ(GlobalReAlloc(0, 8, 0), 0u);
  EXPECT_EQ(GlobalSize(0), 0u);
  EXPECT_EQ(platform::GlobalLockCount(0), 0u);
}

TEST_F(GlobalMemory, BlocksLargerThanA32BitProcessCanHaveAreRefused) {
  // 0x80000000 is 2^31 bytes. Both allocation and resize refuse it, and the refused resize leaves
  // the size at 4.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(0x80000000u)), 0u);
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(GlobalReAlloc(h, SIZE_T(0x80000000u), 0), 0u);
  EXPECT_EQ(GlobalSize(h), 4u);
  GlobalFree(h);
}

TEST_F(GlobalMemory, InjectedAllocFailuresCountDown) {
  // The next two allocations answer null without creating blocks. The third succeeds once the
  // counter has run down to zero.
  platform::FailNextGlobalAllocs(2);
  const size_t live = platform::LiveGlobalBlocks();
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4), 0u);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4), 0u);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
  EXPECT_EQ(platform::PendingGlobalAllocFailures(), 0);
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_NE(h, 0u);
  GlobalFree(h);
}

TEST_F(GlobalMemory, AnInjectedReAllocFailureLeavesTheBlockAsItWas) {
  const HGLOBAL h = CountingBlock(16);
  // The injected failure leaves size and bytes untouched. The same 16-to-64 resize then succeeds
  // and keeps the pattern.
  platform::FailNextGlobalReAllocs(1);
  EXPECT_EQ(GlobalReAlloc(h, 64, 0), 0u);
  EXPECT_EQ(GlobalSize(h), 16u);
  EXPECT_TRUE(HoldsCounting(h, 16));
  EXPECT_EQ(platform::PendingGlobalReAllocFailures(), 0);
  EXPECT_EQ(GlobalReAlloc(h, 64, 0), h);
  EXPECT_TRUE(HoldsCounting(h, 16));
  GlobalFree(h);
}

}  // namespace
