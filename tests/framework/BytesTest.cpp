#include <gtest/gtest.h>

#include <string>

#include "framework/MemHandle.h"

namespace vorn {
namespace {

struct MoveCase {
  int from, to, length;  // offsets into "abcdefgh"
  std::string after;
};

TEST(MoveBytes, MovesForwardOrCopiesBelowFromTheTopDown) {
  const MoveCase cases[] = {
      {0, 4, 3, "abcdabch"},   // apart
      {0, 2, 5, "ababcdeh"},   // overlapping upwards
      {2, 0, 5, "cdefgfgh"},   // overlapping downwards
      {3, 7, -3, "abcdabch"},  // the three bytes below source go below destination
      // Top down, one byte at a time: s[-1] to d[-1] first, so a move up by one is exact.
      {3, 4, -3, "aabcefgh"},
      {4, 3, -2, "adddefgh"},  // so a move down by one repeats the top byte
      {1, 5, 0, "abcdefgh"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << ", " << c.length);
    std::string bytes = "abcdefgh";
    MoveBytes(bytes.data() + c.from, bytes.data() + c.to, c.length);
    EXPECT_EQ(bytes, c.after);
  }
}

TEST(MoveBytes, IgnoresMissingPointers) {
  std::string bytes = "abc";
  MoveBytes(nullptr, bytes.data(), 3);
  MoveBytes(bytes.data(), nullptr, -3);
  EXPECT_EQ(bytes, "abc");
}

TEST(FillBytes, SetsExactlyTheLengthAsked) {
  for (uint32_t length : {0u, 1u, 3u, 4u, 7u, 8u, 9u}) {
    SCOPED_TRACE(length);
    std::string bytes(12, 'x');
    FillBytes(bytes.data() + 1, length, 0xFF);
    EXPECT_EQ(bytes, "x" + std::string(length, '\xFF') + std::string(11 - length, 'x'));
  }
  FillBytes(nullptr, 4, 0);
}

}  // namespace
}  // namespace vorn
