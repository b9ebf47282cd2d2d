// The host-8 build's request lists and entry numbers.
#include <gtest/gtest.h>

#include "Public/HostCalls.h"
#include "hostapi/Functions.h"

namespace {

using hostapi::Group;

struct FontLookup {  // a function of the font group at host-9 entry 74
  static constexpr Group group = Group::XFU;
  static constexpr int host9Entry = 74;
};

TEST(Host8Build, RequestsOneHundredTwentyGroupsWithShorterLists) {
  EXPECT_EQ(vorn::kBuildHostVersion, 8);
  EXPECT_EQ(vorn::StubGroupsInRequestOrder().size(), 120u);
  EXPECT_TRUE(vorn::RequestList(Group::XQD).empty());
  EXPECT_EQ(vorn::RequestList(Group::XPG).size(), 316u);
  EXPECT_EQ(vorn::RequestList(Group::XAT).size(), 79u);
  // The font function keeps its number but sits at entry 70.
  EXPECT_EQ(vorn::EntryOf<FontLookup>(), 70);
  EXPECT_EQ(vorn::RequestList(Group::XFU)[70], hostapi::FunctionNumber(Group::XFU, 74));
}

}  // namespace
