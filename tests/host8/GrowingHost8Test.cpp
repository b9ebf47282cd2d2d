// Text-box growing in the host-8 deliverable: the first box of a chain has 72 pt of room.
#include <gtest/gtest.h>

#include "growing/GrowingFixture.h"

namespace vorn::test {
namespace {

TEST_F(GrowingTest, OnHost8TheFirstBoxOfAChainGrowsUpTo72Points) {
  const int32_t head = TextBox(100, 100, 130, 250, Lines(200));
  const int32_t next = TextBox(400, 100, 430, 250);
  ASSERT_EQ(host().stories().LinkBoxes(head, next), 0);
  GrowTextBox(ctx_, head);
  const std::vector<double> b = Bounds(head);
  EXPECT_NEAR(b[3], 250 + 72, 0.01);  // it never fits: the right edge keeps its room
  EXPECT_EQ(b[2], 130);               // and the bottom goes back to where it started
}

}  // namespace
}  // namespace vorn::test
