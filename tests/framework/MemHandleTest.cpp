/*
 * Exercises MemHandle element blocks. Each is a movable global memory block: a 24-byte header of
 * six int32 fields (count, capacity, grow step, own handle, element size and lock count), followed
 * by room for capacity elements. The fixture counts live global blocks before and after each test,
 * so any leak fails it, and it clears injected allocation failures. Its helpers read the header
 * and check that its lock count matches the system's. Growth sets capacity to the new count plus
 * the grow step, and append and insert answer a pointer under a lock that the caller releases.
 * Handle 0, or a header that does not fit its block, is answered as no block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/MemHandle.h"
#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

// Four distinct element values, so that after a move, insert or delete each slot shows which
// element it came from.
constexpr int32_t A = 0x0A0A0A0A, B = 0x0B0B0B0B, C = 0x0C0C0C0C, D = 0x0D0D0D0D;

class MemHandles : public ::testing::Test {
 protected:
  // Counts the global blocks alive now; TearDown compares against this count, so a block a test
  // forgot to free fails that test.
  void SetUp() override { liveBefore_ = platform::LiveGlobalBlocks(); }
  void TearDown() override {
    // Cleared before the leak check, so a failure a test armed but did not use cannot reach the
    // next test.
    platform::FailNextGlobalAllocs(0);
    platform::FailNextGlobalReAllocs(0);
    EXPECT_EQ(platform::LiveGlobalBlocks(), liveBefore_) << "a block was not freed";
  }

  // Copies the header out through GetMemHandleInfo, and fails the test if the handle is refused.
  static MemHandleInfo Info(MemHandle h) {
    MemHandleInfo info;
    EXPECT_EQ(GetMemHandleInfo(h, &info), kMemOk);
    return info;
  }

  // The header's lock count, checked against the system's.
  static int32_t Locks(MemHandle h) {
    const int32_t counted = Info(h).lockCount;
    // Both counts must agree, so a path that locks the system block without counting it in the
    // header, or the other way round, shows up here.
    EXPECT_EQ(uint32_t(counted), platform::GlobalLockCount(h)) << "counted and system locks differ";
    return counted;
  }

  // A block of int32 elements holding values, with spare room for `spare` more.
  static MemHandle IntBlock(const std::vector<int32_t>& values, int32_t spare) {
    // Capacity is values.size() + spare, because a new block's room is its count plus its grow
    // step; the last 1 asks for zeroed memory.
    const MemHandle h = NewMemHandle(sizeof(int32_t), int32_t(values.size()), spare, 1);
    // Skipped for an empty list; the unlock below then runs at lock count 0, which changes
    // nothing, so the block is always returned unlocked.
    if (!values.empty()) std::memcpy(LockMemHandle(h), values.data(), values.size() * sizeof(int32_t));
    UnlockMemHandle(h);
    return h;
  }

  // The whole room of an int32 block (capacity elements), read under a lock of its own.
  static std::vector<int32_t> Room(MemHandle h) {
    // Reads all capacity elements, spare ones included, which lets tests see stale values that a
    // delete left past the count.
    std::vector<int32_t> out(size_t(Info(h).capacity));
    std::memcpy(out.data(), LockMemHandle(h), out.size() * sizeof(int32_t));
    UnlockMemHandle(h);
    return out;
  }

  static std::vector<int32_t> Elements(MemHandle h) {
    std::vector<int32_t> room = Room(h);
    // Cuts the room down to the header's count.
    room.resize(size_t(MemHandleCount(h)));
    return room;
  }

 private:
  size_t liveBefore_ = 0;
};

struct NewCase {
  int32_t elementSize, count, growStep;
  int32_t capacity;  // expected; 0 with a null handle when the block must be refused
};

TEST_F(MemHandles, NewWritesTheHeaderOrRefusesSizesOutOfRange) {
  // Capacity is count plus grow step: 1 x 10 + 5 gives 15, and an element size of 0 is accepted.
  // Negative sizes are refused, as are 1 MiB x 4096, whose 2^32 bytes pass 32 bits, and 0x7FFFFFFF
  // + 1, whose count plus step passes INT32_MAX.
  const NewCase cases[] = {
      {12, 0, 4, 4}, {8, 3, 0, 3},  {1, 10, 5, 15},        {0, 7, 1, 8},          {-1, 1, 1, 0},
      {4, -1, 1, 0}, {4, 1, -1, 0}, {1 << 20, 4096, 0, 0}, {4, 0x7FFFFFFF, 1, 0},
  };
  for (const NewCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.elementSize << " x " << c.count << " + " << c.growStep);
    const MemHandle h = NewMemHandle(c.elementSize, c.count, c.growStep, 1);
    if (c.capacity == 0) {
      EXPECT_EQ(h, 0u);
      continue;
    }
    ASSERT_NE(h, 0u);
    const MemHandleInfo info = Info(h);
    EXPECT_EQ(info.count, c.count);
    EXPECT_EQ(info.capacity, c.capacity);
    EXPECT_EQ(info.growStep, c.growStep);
    // The header stores its own handle, which FreeMemHandle checks against the handle it is given.
    EXPECT_EQ(MemHandle(info.ownHandle), h);
    EXPECT_EQ(info.elementSize, c.elementSize);
    EXPECT_EQ(info.lockCount, 0);
    // The block is the 24-byte header plus the room, e.g. 24 + 4 x 12 = 72 for the first case.
    EXPECT_EQ(GlobalSize(h), SIZE_T(24 + c.capacity * c.elementSize));
    EXPECT_EQ(MemHandleCount(h), c.count);
    EXPECT_EQ(MemHandleElementSize(h), c.elementSize);
    EXPECT_EQ(FreeMemHandle(h), kMemOk);
  }
}

TEST_F(MemHandles, NewAsksForZeroedMemoryOnlyWhenTold) {
  // Count 4 with step 0 gives exactly four elements of room, all read back as zero because the
  // last argument asks for zeroed memory.
  const MemHandle h = NewMemHandle(4, 4, 0, 1);
  EXPECT_EQ(Room(h), (std::vector<int32_t>{0, 0, 0, 0}));
  FreeMemHandle(h);
}

TEST_F(MemHandles, NewAnswersNoneWhenTheSystemRefuses) {
  // One failing system allocation makes NewMemHandle answer the null handle, and leaves nothing
  // for TearDown to find.
  platform::FailNextGlobalAllocs(1);
  EXPECT_EQ(NewMemHandle(4, 1, 1, 0), 0u);
}

TEST_F(MemHandles, AppendingGrowsByWholeSteps) {
  // Count 0 and step 4 give room for four 12-byte elements.
  MemHandle h = NewMemHandle(12, 0, 4, 0);
  ASSERT_EQ(Info(h).capacity, 4);
  for (int i = 0; i < 4; ++i) {
    // Each append answers its element under a lock, hence the unlock after it.
    ASSERT_NE(AppendMemHandleElements(h, 1, 1), nullptr);
    UnlockMemHandle(h);
    EXPECT_EQ(Info(h).capacity, 4) << "append " << i + 1 << " fits";
    EXPECT_EQ(GlobalSize(h), SIZE_T(24 + 4 * 12));
  }
  // The fifth element does not fit, so capacity becomes the new count 5 plus the step 4: nine
  // 12-byte elements after the 24-byte header.
  ASSERT_NE(AppendMemHandleElements(h, 1, 1), nullptr);
  UnlockMemHandle(h);
  EXPECT_EQ(Info(h).count, 5);
  EXPECT_EQ(Info(h).capacity, 9);
  EXPECT_EQ(GlobalSize(h), SIZE_T(24 + 9 * 12));
  FreeMemHandleAndNull(&h);
  EXPECT_EQ(h, 0u);
}

// A list whose grow step follows its count is copied a few times as it grows, not once per few
// elements: each growth moves the block (the platform moves it on every resize), so the moves are
// counted by the first element's address.
TEST_F(MemHandles, AGrowStepThatFollowsTheCountGrowsTheBlockGeometrically) {
  for (const bool following : {false, true}) {
    MemHandle h = NewMemHandle(sizeof(int32_t), 0, 4, 1);
    int32_t moves = 0;
    const void* last = nullptr;
    for (int32_t i = 0; i < 1000; ++i) {
      // With step max(4, count) set before each append, the room of 4 fills, then grows at counts
      // 4, 9, 19, 39, 79, 159, 319 and 639 to capacities 9, 19, 39, 79, 159, 319, 639 and 1279.
      // Counting the first address seen, that is nine moves at most.
      if (following) ASSERT_EQ(SetMemHandleGrowStep(h, std::max(4, MemHandleCount(h))), kMemOk);
      auto* element = static_cast<int32_t*>(AppendMemHandleElements(h, 1, 1));
      ASSERT_NE(element, nullptr);
      *element = i;
      // The third argument 0 reads the address without taking another lock; the append's lock is
      // still held.
      const void* first = MemHandleElementAt(h, 0, 0);
      if (first != last) ++moves;
      last = first;
      UnlockMemHandle(h);
    }
    const MemHandleInfo info = Info(h);
    EXPECT_EQ(info.count, 1000);
    // The last value written proves that the moves carried the elements with them.
    EXPECT_EQ(static_cast<int32_t*>(LockMemHandle(h))[999], 999);
    UnlockMemHandle(h);
    if (following) {
      EXPECT_LE(moves, 10) << "4, 8, 16, ... 1024";
      EXPECT_LE(info.capacity, 2 * info.count);
    } else {
      // With a fixed step of 4, capacity goes 4, 9, 14 and so on, so each growth buys only five
      // elements.
      EXPECT_GE(moves, 1000 / 5) << "a fixed step of 4: a move for every five elements";
    }
    FreeMemHandleAndNull(&h);
  }
  // A null handle and a negative step are refused, and a refused step leaves both the step and the
  // room (count 2 + step 1) as they were.
  EXPECT_EQ(SetMemHandleGrowStep(0, 4), kMemInvalid);
  MemHandle h = NewMemHandle(4, 2, 1, 1);
  EXPECT_EQ(SetMemHandleGrowStep(h, -1), kMemInvalid);
  EXPECT_EQ(Info(h).growStep, 1);
  EXPECT_EQ(Info(h).capacity, 3) << "the room stays";
  FreeMemHandleAndNull(&h);
}

struct LockCase {
  int32_t locksBefore;
  int32_t spare;  // room before the append; 0 makes the block grow
  int32_t locksAfter;
};

TEST_F(MemHandles, AppendLeavesTheBlockWithAtLeastOneLock) {
  // Append ends with lock count max(1, locks before): from 0 it takes one lock, and from 1 or 2 it
  // adds none, whether or not the block had to grow.
  const LockCase cases[] = {{0, 0, 1}, {0, 4, 1}, {1, 0, 1}, {1, 4, 1}, {2, 4, 2}};
  for (const LockCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.locksBefore << " locks, spare " << c.spare);
    const MemHandle h = IntBlock({A, B}, c.spare);
    for (int i = 0; i < c.locksBefore; ++i) LockMemHandle(h);
    auto* added = static_cast<int32_t*>(AppendMemHandleElements(h, 2, 0));
    ASSERT_NE(added, nullptr);
    added[0] = C;  // written through the answer, under the locks it holds
    added[1] = D;
    EXPECT_EQ(Locks(h), c.locksAfter);
    // LockMemHandleOnce locks only at count 0, so here it adds nothing and answers the base, two
    // elements below the appended ones.
    EXPECT_EQ(added - 2, static_cast<int32_t*>(LockMemHandleOnce(h)));
    while (Locks(h) > 0) UnlockMemHandle(h);
    EXPECT_EQ(Elements(h), (std::vector<int32_t>{A, B, C, D}));
    FreeMemHandle(h);
  }
}

TEST_F(MemHandles, AppendZeroesTheNewElementsWhenTold) {
  const MemHandle h = IntBlock({A}, 3);
  // Fills all four slots, A included, with 0x55, so zeroing shows in the two appended slots and
  // not in the spare one after them.
  std::memset(LockMemHandle(h), 0x55, 4 * sizeof(int32_t));  // dirty the spare room
  UnlockMemHandle(h);
  const auto* added = static_cast<const int32_t*>(AppendMemHandleElements(h, 2, 1));
  EXPECT_EQ(added[0], 0);
  EXPECT_EQ(added[1], 0);
  // Element 3 is spare room past the new count of 3, left as it was.
  EXPECT_EQ(added[2], 0x55555555) << "only the new elements";
  UnlockAndFreeMemHandle(h);
}

TEST_F(MemHandles, InsertAtTheEndIsAnAppendWithoutZeroing) {
  const MemHandle appended = IntBlock({A, B}, 2);
  const MemHandle inserted = IntBlock({A, B}, 2);
  for (MemHandle h : {appended, inserted}) {
    // Marks the two spare slots: index 2 is past the count but within the room. The last argument
    // 1 takes a lock that the next line releases, and then each block is entered holding exactly
    // one lock.
    std::memset(MemHandleElementAt(h, 2, 1), 0x77, 2 * sizeof(int32_t));
    UnlockMemHandle(h);
    LockMemHandle(h);  // one lock held going in
  }
  // Five elements do not fit a room of four, so both calls grow the block to 5 + 2 = 7.
  auto* a = static_cast<int32_t*>(AppendMemHandleElements(appended, 3, 0));
  auto* i = static_cast<int32_t*>(InsertMemHandleElements(inserted, 2, 3));
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i, static_cast<int32_t*>(MemHandleElementAt(inserted, 2, 0)));
  // The two old spare slots keep 0x77 in both blocks; the third is fresh memory and is not
  // compared.
  EXPECT_EQ(std::vector<int32_t>(i, i + 2), std::vector<int32_t>(a, a + 2));
  EXPECT_EQ(i[0], 0x77777777) << "not zeroed";
  const MemHandleInfo ia = Info(appended), ii = Info(inserted);
  EXPECT_EQ(ii.count, ia.count);
  EXPECT_EQ(ii.capacity, ia.capacity);
  EXPECT_EQ(ii.lockCount, ia.lockCount);
  UnlockAndFreeMemHandle(appended);
  UnlockAndFreeMemHandle(inserted);
}

struct InsertCase {
  int32_t index, n, spare;
  std::vector<int32_t> known;  // the elements that are not opened, in order, with 0 for opened ones
};

TEST_F(MemHandles, InsertOpensElementsAndMovesTheRestUp) {
  // Starts from A, B, C with the given spare room; 0 marks the opened slots, which the loop below
  // clears before comparing because an insert leaves their contents as they were.
  const InsertCase cases[] = {
      {0, 2, 2, {0, 0, A, B, C}},
      {0, 2, 0, {0, 0, A, B, C}},  // the block grows (and moves) first
      {1, 1, 5, {A, 0, B, C}},
      {2, 3, 0, {A, B, 0, 0, 0, C}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.index << ", " << c.n << ", spare " << c.spare);
    const MemHandle h = IntBlock({A, B, C}, c.spare);
    auto* at = static_cast<int32_t*>(InsertMemHandleElements(h, c.index, c.n));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, static_cast<int32_t*>(MemHandleElementAt(h, c.index, 0)));
    // Insert, like append, answers under one lock from a block that started unlocked.
    EXPECT_EQ(Locks(h), 1);
    EXPECT_EQ(MemHandleCount(h), int32_t(c.known.size()));
    UnlockMemHandle(h);
    std::vector<int32_t> elements = Elements(h);
    for (int32_t k = 0; k < c.n; ++k) elements[size_t(c.index + k)] = 0;  // whatever was there
    EXPECT_EQ(elements, c.known);
    FreeMemHandle(h);
  }
}

TEST_F(MemHandles, InsertRefusesAnIndexOutsideTheElements) {
  const MemHandle h = IntBlock({A, B}, 4);
  // An index equal to the count is accepted as an insert at the end; 3 lies past the two elements.
  EXPECT_EQ(InsertMemHandleElements(h, 3, 1), nullptr);
  EXPECT_EQ(InsertMemHandleElements(h, -1, 1), nullptr);
  EXPECT_EQ(InsertMemHandleElements(h, 0, -1), nullptr);
  EXPECT_EQ(Elements(h), (std::vector<int32_t>{A, B}));
  // A refused insert leaves no lock behind.
  EXPECT_EQ(Locks(h), 0);
  FreeMemHandle(h);
}

struct DeleteCase {
  int32_t index, n;
  std::vector<int32_t> room;  // the whole room afterwards
  int32_t count;
};

TEST_F(MemHandles, DeleteMovesLaterElementsDownAndKeepsTheRoom) {
  // Later elements move down over the deleted ones, and the freed slots at the end keep their old
  // values. For example, deleting B and C from A, B, C, D copies D to index 1, leaving A, D, C, D
  // with count 2.
  const DeleteCase cases[] = {
      {2, 2, {A, B, C, D}, 2},  // the last two: nothing moves
      {0, 1, {B, C, D, D}, 3}, {1, 2, {A, D, C, D}, 2}, {0, 4, {A, B, C, D}, 0}, {3, 0, {A, B, C, D}, 4},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delete " << c.n << " at " << c.index);
    const MemHandle h = IntBlock({A, B, C, D}, 0);
    EXPECT_EQ(DeleteMemHandleElements(h, c.index, c.n), kMemOk);
    EXPECT_EQ(Room(h), c.room);
    EXPECT_EQ(MemHandleCount(h), c.count);
    // Deleting never shrinks the room and takes no lock.
    EXPECT_EQ(Info(h).capacity, 4);
    EXPECT_EQ(Locks(h), 0);
    FreeMemHandle(h);
  }
}

TEST_F(MemHandles, DeleteRefusesARangeOutsideTheElements) {
  const MemHandle h = IntBlock({A, B, C}, 0);
  EXPECT_EQ(DeleteMemHandleElements(h, 2, 2), kMemInvalid);
  EXPECT_EQ(DeleteMemHandleElements(h, -1, 1), kMemInvalid);
  EXPECT_EQ(DeleteMemHandleElements(h, 0, -1), kMemInvalid);
  // index + n would pass INT32_MAX; the range is refused rather than wrapped round.
  EXPECT_EQ(DeleteMemHandleElements(h, 0x7FFFFFFF, 0x7FFFFFFF), kMemInvalid);
  EXPECT_EQ(Elements(h), (std::vector<int32_t>{A, B, C}));
  FreeMemHandle(h);
}

TEST_F(MemHandles, CountedLocksFollowTheSystemLocks) {
  const MemHandle h = IntBlock({A, B}, 0);
  UnlockMemHandle(h);
  EXPECT_EQ(Locks(h), 0) << "unlocking at 0 changes nothing";
  // Once locks only when the count is 0, so the second call answers the same pointer without a
  // second lock.
  void* first = LockMemHandleOnce(h);
  EXPECT_EQ(Locks(h), 1);
  EXPECT_EQ(LockMemHandleOnce(h), first);
  EXPECT_EQ(Locks(h), 1) << "once is once";
  EXPECT_EQ(LockMemHandle(h), first);
  EXPECT_EQ(Locks(h), 2);
  EXPECT_EQ(MemHandleElementAt(h, 1, 0), static_cast<int32_t*>(first) + 1);
  EXPECT_EQ(Locks(h), 2);
  // ElementAt takes a lock only when its last argument is 1. Index 3 is past the room of two and
  // -1 is below it, and neither refusal takes a lock.
  EXPECT_EQ(MemHandleElementAt(h, 1, 1), static_cast<int32_t*>(first) + 1);
  EXPECT_EQ(Locks(h), 3);
  EXPECT_EQ(MemHandleElementAt(h, 3, 1), nullptr) << "past the room";
  EXPECT_EQ(MemHandleElementAt(h, -1, 1), nullptr);
  EXPECT_EQ(Locks(h), 3);
  EXPECT_EQ(UnlockAndFreeMemHandle(h), kMemOk) << "frees whatever locks remain";
}

TEST_F(MemHandles, FreeRefusesABlockThatNamesAnotherHandle) {
  const MemHandle mine = NewMemHandle(4, 1, 0, 1);
  const MemHandle other = NewMemHandle(4, 1, 0, 1);
  // Rewrites the header of other so that it names mine, going around the MemHandle calls.
  auto* header = static_cast<MemHandleInfo*>(GlobalLock(other));
  header->ownHandle = int32_t(mine);
  GlobalUnlock(other);
  EXPECT_EQ(FreeMemHandle(other), kMemInvalid);
  // The 24-byte header plus one 4-byte element: the refused free left the block alive.
  EXPECT_EQ(GlobalSize(other), SIZE_T(28)) << "still there";
  const HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE, 4);  // too small for a header
  EXPECT_EQ(FreeMemHandle(tiny), kMemInvalid);
  // Both blocks that FreeMemHandle refused are released directly, so TearDown's leak count
  // balances.
  GlobalFree(tiny);
  GlobalFree(other);
  EXPECT_EQ(FreeMemHandle(mine), kMemOk);
}

TEST_F(MemHandles, TheNullHandleIsNoBlockEverywhere) {
  // Nonzero fields, so the check below sees that the refused read clears the info.
  MemHandleInfo info{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(GetMemHandleInfo(0, &info), kMemInvalid);
  EXPECT_EQ(info.count + info.capacity + info.growStep + info.ownHandle + info.elementSize + info.lockCount,
            0);
  EXPECT_EQ(MemHandleCount(0), 0);
  EXPECT_EQ(MemHandleElementSize(0), 0);
  EXPECT_EQ(LockMemHandle(0), nullptr);
  EXPECT_EQ(LockMemHandleOnce(0), nullptr);
  UnlockMemHandle(0);
  EXPECT_EQ(MemHandleElementAt(0, 0, 1), nullptr);
  EXPECT_EQ(SetMemHandleCount(0, 3), kMemInvalid);
  EXPECT_EQ(AppendMemHandleElements(0, 1, 1), nullptr);
  EXPECT_EQ(InsertMemHandleElements(0, 0, 1), nullptr);
  EXPECT_EQ(DeleteMemHandleElements(0, 0, 1), kMemInvalid);
  // Freeing the null handle succeeds and does nothing; FreeMemHandleAndNull accepts both a null
  // handle and a null variable.
  EXPECT_EQ(FreeMemHandle(0), kMemOk);
  EXPECT_EQ(UnlockAndFreeMemHandle(0), kMemOk);
  MemHandle none = 0;
  FreeMemHandleAndNull(&none);
  FreeMemHandleAndNull(nullptr);
  EXPECT_EQ(none, 0u);
}

TEST_F(MemHandles, AFailedGrowthChangesNothing) {
  for (int32_t locks : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << locks << " locks");
    // A room of 4 holds three elements. SetCount 5, Append 2 and Insert 2 all need to grow, and
    // each meets one of the three armed realloc failures.
    const MemHandle h = IntBlock({A, B, C}, 1);
    for (int i = 0; i < locks; ++i) LockMemHandle(h);
    const MemHandleInfo before = Info(h);
    platform::FailNextGlobalReAllocs(3);
    EXPECT_EQ(SetMemHandleCount(h, 5), kMemNoMemory);
    EXPECT_EQ(AppendMemHandleElements(h, 2, 1), nullptr);
    EXPECT_EQ(InsertMemHandleElements(h, 1, 2), nullptr);
    const MemHandleInfo after = Info(h);
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.capacity, before.capacity);
    EXPECT_EQ(Locks(h), locks);
    // A failed growth leaves the header's capacity matching the block's real size.
    EXPECT_EQ(GlobalSize(h), SIZE_T(24 + 4 * 4)) << "the header promises only what the block has";
    ASSERT_NE(AppendMemHandleElements(h, 2, 1), nullptr) << "the next growth works";
    // Count 5 plus step 1.
    EXPECT_EQ(Info(h).capacity, 6);
    while (Locks(h) > 0) UnlockMemHandle(h);
    // The two appended elements are zeroed, and A, B, C survived the failed attempts.
    EXPECT_EQ(Elements(h), (std::vector<int32_t>{A, B, C, 0, 0}));
    FreeMemHandle(h);
  }
}

TEST_F(MemHandles, GrowthWhileTwoLocksPinTheBlockFailsCleanly) {
  const MemHandle h = IntBlock({A, B}, 0);
  // Two locks pin the block, and growth is refused while both are held; growth under a single lock
  // succeeds, as in AppendLeavesTheBlockWithAtLeastOneLock.
  const auto* pinned = static_cast<const int32_t*>(LockMemHandle(h));
  LockMemHandle(h);
  EXPECT_EQ(AppendMemHandleElements(h, 1, 0), nullptr);
  EXPECT_EQ(Locks(h), 2);
  EXPECT_EQ(Info(h).count, 2);
  EXPECT_EQ(pinned[1], B) << "the held pointer is still good";
  UnlockMemHandle(h);
  UnlockMemHandle(h);
  FreeMemHandle(h);
}

TEST_F(MemHandles, SizesThatOverflowAreRefused) {
  // Element size 1 MiB, count 1, step 0: capacity 1.
  const MemHandle h = NewMemHandle(1 << 20, 1, 0, 0);
  EXPECT_EQ(SetMemHandleCount(h, 4096), kMemNoMemory) << "4096 x 1 MiB passes 32 bits";
  EXPECT_EQ(SetMemHandleCount(h, 0x7FFFFFFF), kMemNoMemory);
  // A negative count is invalid input, unlike a count too large to allocate, which answers no
  // memory.
  EXPECT_EQ(SetMemHandleCount(h, -1), kMemInvalid);
  // 1 + 0x7FFFFFFF passes INT32_MAX.
  EXPECT_EQ(AppendMemHandleElements(h, 0x7FFFFFFF, 0), nullptr);
  EXPECT_EQ(Info(h).count, 1);
  EXPECT_EQ(Info(h).capacity, 1);
  FreeMemHandle(h);
}

TEST_F(MemHandles, AHeaderThatDoesNotFitItsBlockIsNotTrusted) {
  const MemHandle h = NewMemHandle(4, 2, 0, 1);
  // Makes the header claim 1000 elements in a block with room for 2.
  auto* header = static_cast<MemHandleInfo*>(GlobalLock(h));
  header->capacity = 1000;
  header->count = 1000;
  GlobalUnlock(h);
  // The calls below check the header against the block's real size; finding it too large, they
  // answer as for no block and take no lock.
  EXPECT_EQ(MemHandleCount(h), 0);
  EXPECT_EQ(MemHandleElementAt(h, 999, 0), nullptr);
  EXPECT_EQ(DeleteMemHandleElements(h, 0, 1), kMemInvalid);
  EXPECT_EQ(AppendMemHandleElements(h, 1, 1), nullptr);
  EXPECT_EQ(platform::GlobalLockCount(h), 0u);
  EXPECT_EQ(FreeMemHandle(h), kMemOk) << "its own handle is still named";
}

TEST_F(MemHandles, SetCountWithinTheRoomKeepsTheBlock) {
  const MemHandle h = IntBlock({A, B, C}, 2);
  // 5 fits the room of 3 + 2, and dropping to 1 changes only the count.
  EXPECT_EQ(SetMemHandleCount(h, 5), kMemOk);
  EXPECT_EQ(SetMemHandleCount(h, 1), kMemOk);
  EXPECT_EQ(Info(h).capacity, 5) << "capacity never shrinks";
  EXPECT_EQ(GlobalSize(h), SIZE_T(24 + 5 * 4));
  // 6 passes the room, so capacity becomes 6 plus step 2.
  EXPECT_EQ(SetMemHandleCount(h, 6), kMemOk);
  EXPECT_EQ(Info(h).capacity, 8);
  FreeMemHandle(h);
}

}  // namespace
}  // namespace vorn
