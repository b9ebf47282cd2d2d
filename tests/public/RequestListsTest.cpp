/*
 * Checks that a group's request list starts with a marker word and then holds that group's
 * functions in host-9 entry order.
 */
#include <gtest/gtest.h>

#include "Public/QuarkFuncGroups.h"

using hostapi::Group;

TEST(RequestLists, StartWithMarkerAndHoldTheGroupsFunctions) {
  const auto list = vorn::RequestList(Group::XBY);
  ASSERT_EQ(list.size(), 68u);  // marker and 67 functions
  EXPECT_EQ(list[0], 0x46470000u);
  EXPECT_EQ(hostapi::FunctionGroup(list[19]), Group::XBY);
  EXPECT_EQ(hostapi::FunctionHost9Entry(list[19]), 19);
}
