/*
 * Tests sized blocks: heap blocks that remember their own byte length, are aligned for any type,
 * can be zeroed when created or grown, and grow through the caller's pointer variable.
 * FailNextSizedBlockRequests makes the next heap requests fail, so the failure paths can be
 * checked.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/MemHandle.h"

namespace vorn {
namespace {

class SizedBlocks : public ::testing::Test {
 protected:
  // Disarms any unused armed failure so it cannot reach the next test.
  void TearDown() override { FailNextSizedBlockRequests(0); }
};

TEST_F(SizedBlocks, NewRemembersItsLengthAndZeroesWhenTold) {
  for (int32_t length : {0, 1, 10, 4096}) {
    SCOPED_TRACE(length);
    // The last argument 1 asks for zeroed bytes; length 0 still answers a non-null block.
    auto* data = static_cast<unsigned char*>(NewSizedBlock(length, 1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizedBlockSize(data), length);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % alignof(std::max_align_t), 0u) << "holds any type";
    for (int32_t i = 0; i < length; ++i) ASSERT_EQ(data[i], 0) << "byte " << i;
    FreeSizedBlock(data);
  }
}

TEST_F(SizedBlocks, NewRefusesANegativeLengthOrARefusingHeap) {
  EXPECT_EQ(NewSizedBlock(-1, 0), nullptr);
  FailNextSizedBlockRequests(1);
  EXPECT_EQ(NewSizedBlock(8, 0), nullptr);
  void* data = NewSizedBlock(8, 0);
  EXPECT_NE(data, nullptr) << "only the next request fails";
  FreeSizedBlock(data);
}

TEST_F(SizedBlocks, GrowKeepsTheOldBytesAndZeroesTheNewOnes) {
  char* data = static_cast<char*>(NewSizedBlock(10, 0));
  std::memcpy(data, "0123456789", 10);
  // Grows by 6 bytes, from 10 to 16, zeroing the new ones, and stores the new address in data.
  char* grown = GrowSizedBlock(&data, 6, 1);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown, data) << "the variable follows the block";
  EXPECT_EQ(SizedBlockSize(data), 16);
  EXPECT_EQ(std::memcmp(data, "0123456789\0\0\0\0\0\0", 16), 0);
  FreeSizedBlockAndNull(&data);
  EXPECT_EQ(data, nullptr);
}

TEST_F(SizedBlocks, AFailedGrowthLeavesTheBlockAndTheVariable) {
  char* data = static_cast<char*>(NewSizedBlock(4, 0));
  std::memcpy(data, "abcd", 4);
  char* const before = data;
  FailNextSizedBlockRequests(1);
  EXPECT_EQ(GrowSizedBlock(&data, 4, 1), nullptr);
  EXPECT_EQ(GrowSizedBlock(&data, 0x7FFFFFFF, 1), nullptr) << "the length would pass 32 bits";
  EXPECT_EQ(GrowSizedBlock(&data, -1, 1), nullptr);
  // None of the three refusals moved the block or changed the variable or the bytes.
  EXPECT_EQ(data, before);
  EXPECT_EQ(SizedBlockSize(data), 4);
  EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);
  FreeSizedBlockAndNull(&data);
}

TEST_F(SizedBlocks, NoBlockIsLeftAlone) {
  EXPECT_EQ(SizedBlockSize(nullptr), 0);
  void* empty = nullptr;
  // A null block and a null variable address are both refused, and freeing either does nothing.
  EXPECT_EQ(GrowSizedBlock(&empty, 4, 1), nullptr);
  EXPECT_EQ(GrowSizedBlock(static_cast<void**>(nullptr), 4, 1), nullptr);
  EXPECT_EQ(empty, nullptr);
  FreeSizedBlock(nullptr);
  FreeSizedBlockAndNull(&empty);
  FreeSizedBlockAndNull(static_cast<void**>(nullptr));
  EXPECT_EQ(empty, nullptr);
}

}  // namespace
}  // namespace vorn
