// The two deliverables request different tables: revision characters, list lengths, entry
// numbers of the same function, and the groups requested at all.
#include <gtest/gtest.h>

#include "Public/HostCalls.h"
#include "hostapi/Functions.h"

namespace {

using hostapi::EntryInList;
using hostapi::Group;
using hostapi::GroupCode;
using hostapi::ListCount;

TEST(HostVersionTables, RevisionCharactersAre0x3CLowerOnHost8) {
  struct Case {
    Group g;
    uint32_t host9, host8;
  } cases[] = {
      {Group::XBY, hostapi::FourCC('X', 'B', 'Y', 'i'), hostapi::FourCC('X', 'B', 'Y', '-')},
      {Group::XND, hostapi::FourCC('X', 'N', 'D', 'b'), hostapi::FourCC('X', 'N', 'D', '&')},
      {Group::XPK, hostapi::FourCC('X', 'P', 'K', 'n'), hostapi::FourCC('X', 'P', 'K', '2')},
      {Group::LGA, hostapi::FourCC('L', 'G', 'A', 2), hostapi::FourCC('L', 'G', 'A', 1)},
      {Group::QSB, hostapi::FourCC('Q', 'S', 'B', 1), hostapi::FourCC('Q', 'S', 'B', 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroupCode(c.g, 9), c.host9) << hostapi::GroupName(c.g);
    EXPECT_EQ(GroupCode(c.g, 8), c.host8) << hostapi::GroupName(c.g);
  }
}

TEST(HostVersionTables, ListLengthsDifferWhereTheHostsDiffer) {
  struct Case {
    Group g;
    int host9, host8;
  } cases[] = {{Group::XPG, 328, 315}, {Group::XAT, 101, 78}, {Group::XFU, 90, 85},
               {Group::XMF, 369, 369}, {Group::XQD, 12, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ListCount(c.g, 9), c.host9) << hostapi::GroupName(c.g);
    EXPECT_EQ(ListCount(c.g, 8), c.host8) << hostapi::GroupName(c.g);
  }
}

TEST(HostVersionTables, FontEntriesMoveDownOnHost8) {
  // The text code's font functions: 74, 76 and 56 on host 9 are 70, 72 and 52 on host 8.
  EXPECT_EQ(EntryInList(Group::XFU, 74, 8), 70);
  EXPECT_EQ(EntryInList(Group::XFU, 76, 8), 72);
  EXPECT_EQ(EntryInList(Group::XFU, 56, 8), 52);
  EXPECT_EQ(EntryInList(Group::XFU, 44, 8), 44);
  // Numbering assets exist only on host 9.
  EXPECT_EQ(EntryInList(Group::XAT, 80, 8), -1);
  EXPECT_EQ(EntryInList(Group::XAT, 64, 8), 64);
}

TEST(HostVersionTables, Host9BuildRequestsEveryStubGroup) {
  EXPECT_EQ(vorn::StubGroupsInRequestOrder().size(), 121u);
  EXPECT_EQ(vorn::StubGroupsInRequestOrder().back(), Group::XQD);
  size_t bundled = 0;
  for (auto bundle : vorn::GroupBundles()) bundled += bundle.size();
  EXPECT_EQ(bundled, 20u);
  // Every list names functions of its own group, in host-9 entry order.
  for (Group g : vorn::StubGroupsInRequestOrder()) {
    const auto list = vorn::RequestList(g);
    ASSERT_EQ(list.size(), size_t(ListCount(g, 9)) + 1);
    for (size_t k = 1; k < list.size(); ++k) {
      EXPECT_EQ(hostapi::FunctionGroup(list[k]), g);
      EXPECT_EQ(hostapi::FunctionHost9Entry(list[k]), int(k));
    }
  }
}

}  // namespace
