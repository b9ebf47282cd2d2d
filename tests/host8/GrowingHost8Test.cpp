// Text-box growing in the host-8 deliverable: the first box of a chain has 72 pt of room.
#include <gtest/gtest.h>

#include "growing/GrowingFixture.h"

namespace vorn::test {
namespace {

TEST_F(GrowingTest, OnHost8TheFirstBoxOfAChainGrowsUpTo72Points) {
  // The chain holds its text once its first box is some 50 pt taller: more than host 9's room.
  const int32_t head = TextBox(100, 100, 130, 250, Lines(6));
  const int32_t next = TextBox(400, 100, 430, 250);
  ASSERT_EQ(host().stories().LinkBoxes(head, next), 0);
  ASSERT_TRUE(Overflows(head));
  GrowTextBox(ctx_, head);
  EXPECT_FALSE(Overflows(head));
  const std::vector<double> b = Bounds(head);
  EXPECT_GT(b[2], 130 + 14.4);
  EXPECT_LE(b[2], 130 + 72);
  EXPECT_LE(b[3], 250 + 72);
}

}  // namespace
}  // namespace vorn::test
