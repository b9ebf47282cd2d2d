// Host groups from the reader's group records: nesting by parent record, groups of fewer than two
// members, records that cannot be grouped, and groups made inside an anchored item.
#include <algorithm>
#include <set>

#include "RelationsFixture.h"

namespace vorn::test {
namespace {

class Groups : public RelationsTest {
 protected:
  // The saved members of every saved group, as sets of saved box numbers.
  std::vector<std::set<int32_t>> SavedMemberSets() {
    std::vector<std::set<int32_t>> out;
    const nlohmann::json groups = SavedGroups();
    for (const auto& g : groups) out.push_back(g["members"].get<std::set<int32_t>>());
    return out;
  }
  bool HasGroup(const std::set<int32_t>& members) {
    const auto sets = SavedMemberSets();
    return std::find(sets.begin(), sets.end(), members) != sets.end();
  }
  // The saved number of the group whose members these are (0 when there is none).
  int32_t GroupOf(const std::set<int32_t>& members) {
    const nlohmann::json groups = SavedGroups();
    for (const auto& g : groups)
      if (g["members"].get<std::set<int32_t>>() == members) return g["id"];
    return 0;
  }
};

TEST_F(Groups, AnInnerGroupIsBuiltFirstAndTakesItsPlaceInTheOuterOne) {
  const int32_t a = Box(10, 10, 50, 50), b = Box(60, 10, 100, 50), c = Box(60, 60, 100, 100);
  Group({a, 0});           // the outer group, met first
  Group({b, c}, 0, 1);     // the inner group: record 0's second member
  BuildGroups(ctx);
  EXPECT_EQ(ctx->recordArrays.groups, 0u);
  ASSERT_EQ(SavedGroups().size(), 2u);
  const int32_t inner = GroupOf({SavedIdOf(b), SavedIdOf(c)});
  ASSERT_NE(inner, 0);
  EXPECT_TRUE(HasGroup({SavedIdOf(a), inner}));
  int32_t mode = -1;
  ASSERT_EQ(XTGetHostMode(&mode), 0);
  EXPECT_EQ(mode, 0);  // the mode it had before
}

// Records met in the order outer, G1 (holding G2 and z), G2, G3: each nested group goes to its
// own parent, not to the first empty place of an earlier record.
TEST_F(Groups, SiblingGroupsGoToTheParentTheReaderRecorded) {
  const int32_t x = Box(10, 10, 20, 20), y = Box(10, 30, 20, 40), z = Box(10, 50, 20, 60);
  const int32_t u = Box(30, 10, 40, 20), v = Box(30, 30, 40, 40);
  Group({0, 0});         // 0: outer {G1, G3}
  Group({0, z}, 0, 0);   // 1: G1 {G2, z}
  Group({x, y}, 1, 0);   // 2: G2
  Group({u, v}, 0, 1);   // 3: G3
  BuildGroups(ctx);
  ASSERT_EQ(SavedGroups().size(), 4u);
  const int32_t g2 = GroupOf({SavedIdOf(x), SavedIdOf(y)});
  const int32_t g3 = GroupOf({SavedIdOf(u), SavedIdOf(v)});
  const int32_t g1 = GroupOf({g2, SavedIdOf(z)});
  ASSERT_NE(g2, 0);
  ASSERT_NE(g3, 0);
  ASSERT_NE(g1, 0);
  EXPECT_TRUE(HasGroup({g1, g3}));
}

TEST_F(Groups, AGroupOfOneIsNotMadeAndItsPlaceStaysEmpty) {
  const int32_t a = Box(10, 10, 50, 50), b = Box(60, 10, 100, 50), c = Box(60, 60, 100, 100);
  Group({a, c, 0});      // the outer group holds a, c and a group of b alone
  Group({b}, 0, 2);
  BuildGroups(ctx);
  ASSERT_EQ(SavedGroups().size(), 1u);
  EXPECT_TRUE(HasGroup({SavedIdOf(a), SavedIdOf(c)}));
  EXPECT_EQ(XTIsGroup(b), 0);
}

// A record with a member on another spread, in text, or gone is left out; its parent gets 0 in
// its place and the spread's other groups are still made.
TEST_F(Groups, ARecordThatCannotBeGroupedLeavesTheOthersAlone) {
  const int32_t a = Box(10, 10, 50, 50), b = Box(60, 10, 100, 50), c = Box(10, 100, 50, 150);
  const int32_t e = Box(200, 10, 250, 50), f = Box(200, 100, 250, 150), text = TextBox(300, 10, 400, 200);
  const int32_t g = Box(420, 10, 440, 30), h = Box(420, 40, 440, 60);
  ASSERT_EQ(XTInsertPages(Document(), 1, 1, kNewSpreadPage, 0, 1), 0);
  ASSERT_EQ(GoToPage(Document(), 2), 0);
  const int32_t d = Box(10, 10, 50, 50);  // on the second spread
  ASSERT_EQ(GoToPage(Document(), 1), 0);
  CopyPasteBoxIntoText(ctx, h, text);
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(text, &story, nullptr, nullptr, nullptr), 0);
  const int32_t anchored = XTAnchoredBoxAt(story, 0, text);
  ASSERT_NE(anchored, 0);
  Group({0, e});             // 0: outer {bad, e}: left with one member
  Group({c, d}, 0, 0);       // 1: members on two spreads
  Group({a, b});             // 2
  Group({f, 987654});        // 3: a member that does not exist
  Group({g, anchored});      // 4: a member in text
  BuildGroups(ctx);
  ASSERT_EQ(SavedGroups().size(), 1u);
  EXPECT_TRUE(HasGroup({SavedIdOf(a), SavedIdOf(b)}));
  EXPECT_NE(log().find("left ungrouped"), std::string::npos);
  EXPECT_EQ(ctx->recordArrays.groups, 0u);
}

// InDesign groups items anywhere on their spread: across its pages and on its pasteboard.
TEST_F(Groups, MembersAcrossTheSpreadsPagesAndOnItsPasteboardAreGrouped) {
  ASSERT_EQ(XTInsertPages(Document(), 1, 1, kJoinRightPage, 0, 1), 0);
  const int32_t a = Box(10, 10, 50, 50), b = Box(10, 700, 50, 750);      // page 1 and page 2
  const int32_t c = Box(10, -300, 50, -200), d = Box(60, -300, 100, -200);  // the pasteboard
  hostapi::HostBoxLocation where{};
  ASSERT_TRUE(GetBoxLocation(c, &where));
  ASSERT_EQ(where.place, hostapi::kPlacePasteboard);
  Group({a, b});
  Group({c, d});
  BuildGroups(ctx);
  EXPECT_TRUE(HasGroup({SavedIdOf(a), SavedIdOf(b)}));
  EXPECT_TRUE(HasGroup({SavedIdOf(c), SavedIdOf(d)}));
}

// A master's groups are built as a document spread's are.
TEST_F(Groups, MasterSpreadsAreGroupedToo) {
  ASSERT_EQ(XTShowMasterPage(Layout(), 1), 0);
  int32_t page = 0;
  ASSERT_EQ(XTGetCurrentPage(Layout(), &page), 0);
  hostapi::HostPageRecord r{};
  ASSERT_EQ(GetPageInfo(Document(), page, 0, &r), 0);
  ctx->currentPageRecord[0] = r.spread;
  const int32_t a = Box(10, 10, 50, 50), b = Box(60, 10, 100, 50);
  Group({a, b});
  ctx->masterMode = 1;
  BuildGroups(ctx);
  ctx->masterMode = 0;
  EXPECT_EQ(ctx->recordArrays.groups, 0u);
  const hostsim::HostBox* first = host().boxes().BoxById(a);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->group, 0);
  EXPECT_EQ(host().boxes().BoxById(first->group)->members, (std::vector<int32_t>{a, b}));
  const nlohmann::json master = SavedLayout()["masterPages"][2]["spreads"][0]["boxes"];
  ASSERT_EQ(master.size(), 3u);
  EXPECT_EQ(master[2]["kind"], "group");
}

// An anchored item that is a group: only its own records are built; a group still being read
// around the story's frame stays pending; the new group waits to be pasted into the text.
TEST_F(Groups, AnAnchoredGroupIsBuiltAloneAndWaitsForItsText) {
  const int32_t text = TextBox(10, 10, 200, 200), x = Box(300, 10, 320, 30), y = Box(300, 40, 320, 60);
  Group({0, 0});  // the group around the story's frame, still being read
  ctx->groupWalk = {0, 0, 1};
  Group({x, y});
  ctx->currentTextBox = text;
  CloseItemGroup(ctx);
  EXPECT_EQ(ctx->currentTextBox, text);
  EXPECT_EQ(MemHandleCount(ctx->recordArrays.groups), 1);
  ASSERT_EQ(SavedGroups().size(), 1u);
  ASSERT_EQ(MemHandleCount(ctx->recordArrays.anchoredItems), 1);
  const auto* entry = static_cast<const AnchoredItemEntry*>(LockMemHandle(ctx->recordArrays.anchoredItems));
  EXPECT_EQ(entry->textBox, text);
  EXPECT_EQ(XTIsGroup(entry->anchoredBox), 1);
  UnlockMemHandle(ctx->recordArrays.anchoredItems);
  // Without records of its own the anchored item adds nothing.
  ctx->groupWalk = {0, 0, 1};
  CloseItemGroup(ctx);
  EXPECT_EQ(MemHandleCount(ctx->recordArrays.anchoredItems), 1);
}

TEST_F(Groups, GroupTreesAreCountedAndDeepOnesStayOutOfText) {
  const int32_t a = Box(10, 10, 20, 20), b = Box(10, 30, 20, 40), c = Box(10, 50, 20, 60), d = Box(10, 70, 20, 80);
  Group({0, d});
  Group({0, c}, 0, 0);
  Group({a, b}, 1, 0);
  BuildGroups(ctx);
  int32_t outer = 0;
  ASSERT_EQ(XTGetCurrentBox(&outer), 0);
  EXPECT_EQ(CountGroupsInBox(outer), 3);
  EXPECT_EQ(CountGroupsInBox(a), 0);
  const int32_t text = TextBox(100, 10, 300, 300);
  CopyPasteBoxIntoText(ctx, outer, text);
  EXPECT_NE(log().find("Box didn't get copypasted because it is part of a group."), std::string::npos);
  int32_t story = 0, length = -1;
  ASSERT_EQ(XTGetBoxText(text, &story, nullptr, nullptr, &length), 0);
  EXPECT_EQ(length, 0);
}

}  // namespace
}  // namespace vorn::test
