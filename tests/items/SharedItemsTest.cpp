// Items that more than one group holds: each item is converted once per document, under the
// first parent that reaches it; every further way to it is an item problem. Groups that share
// their members level by level (a file of a few kilobytes) cannot fan out into a box per path.
#include "Public/HostWrappers.h"
#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

// Two frames under `levels` levels of groups: a top group holds two groups, each of which holds
// the same two groups of the level below, down to the two frames. 2^levels ways lead to each
// frame; the document has 2 frames and 2 * levels + 1 groups.
struct Lattice {
  ItemDocument doc;
  ItemDocument::Spread spread;
  int32_t top = 0;
  std::vector<int32_t> frames;
};

void BuildLattice(Lattice& l, int32_t levels) {
  l.doc.AddLayer({});
  l.spread = l.doc.AddPagedSpread(false, {});
  l.top = l.doc.NextUid();
  std::vector<int32_t> above{l.top};
  for (int32_t level = 0; level <= levels; ++level) {
    const std::vector<int32_t> below{l.doc.NextUid(), l.doc.NextUid()};
    for (const int32_t group : above) l.doc.AddItem(l.spread, kGroupClassId, group, below, 0, group == l.top);
    above = below;
  }
  l.frames = above;  // the last level's uids are the frames
  double x = 0;
  for (const int32_t frame : l.frames) {
    l.doc.AddItem(l.spread, kItemClassId, frame, {}, 0, false)
        .Attr(5675, RectPath(0, 0, 10, 10))
        .Attr(337, Translation(x - 306, -396));
    x += 20;
  }
}

TEST_F(ItemWalkTest, AnItemHeldByTwoGroupsIsConvertedOnceUnderTheFirst) {
  constexpr int32_t kLevels = 11;  // 4096 ways to each frame
  Lattice l;
  BuildLattice(l, kLevels);
  ConversionContext& ctx = ReadModel(l.doc.Write());
  Walk(ctx, l.spread.uid);
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].uid, l.frames[0]);
  EXPECT_EQ(sink.boxes[1].uid, l.frames[1]);
  EXPECT_NEAR(sink.boxes[1].Left(), 20, 1e-9);
  // Every group is read once; the second group of each level finds both its members converted.
  EXPECT_EQ(sink.groups.size(), size_t(2 * kLevels + 1));
  EXPECT_EQ(ctx.problemFlags.itemProblems, 2 * kLevels);
  EXPECT_EQ(ctx.itemPath.depth, 0);
}

// An item of a layer that a group listed before it holds as well goes with the group.
TEST_F(ItemWalkTest, AnItemOfTheLayerThatAnEarlierGroupHoldsGoesWithTheGroup) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t group = doc.NextUid(), shared = doc.NextUid(), other = doc.NextUid();
  doc.AddItem(s, kGroupClassId, group, {shared, other});
  for (const int32_t frame : {shared, other}) {
    doc.AddItem(s, kItemClassId, frame, {}, 0, frame == shared)
        .Attr(5675, RectPath(0, 0, 10, 10))
        .Attr(337, Translation(-306, -396));
  }
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, s.uid);
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].uid, shared);
  EXPECT_EQ(sink.boxes[1].uid, other);
  ASSERT_EQ(sink.groups.size(), 1u);
  EXPECT_EQ(sink.groups[0].boxIds,
            (std::vector<int32_t>{sink.boxes[0].box.hostBoxId, sink.boxes[1].box.hostBoxId}));
  EXPECT_EQ(ctx.problemFlags.itemProblems, 1);
}

// A master's items go onto every master based on it: each conversion of a master spread
// converts them again, and the document's spreads count their own.
TEST_F(ItemWalkTest, EachConversionOfAMasterSpreadConvertsItsItems) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto master = doc.AddPagedSpread(true, {});
  const int32_t item = doc.NextUid();
  doc.AddItem(master, kItemClassId, item)
      .Attr(5675, RectPath(0, 0, 10, 10))
      .Attr(337, Translation(-306, -396));
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, master.uid, true);
  Walk(ctx, master.uid, true);
  EXPECT_EQ(sink.boxes.size(), 2u);
  EXPECT_TRUE(ctx.convertedItems.empty()) << "nothing of a master is left for the document's spreads";
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
}

// The whole conversion into the stand-in host: two boxes, however many levels, and the host
// calls grow by the same number with each level (the groups made).
class SharedItemsConversion : public ReadDriverTest {
 protected:
  size_t ConvertLattice(int32_t levels, size_t* boxes) {
    Lattice l;
    BuildLattice(l, levels);
    host_->host().ClearJournal();
    int16_t status = 0;
    Convert(l.doc.Write(), &status);
    *boxes = host_->host().CountCalls<hostapi::fn::XTInstallBox>();
    return host_->host().journal().size();
  }
};

TEST_F(SharedItemsConversion, GroupsSharingTheirMembersMakeOneBoxPerFrameAtAnyDepth) {
  size_t boxes = 0;
  const size_t at10 = ConvertLattice(10, &boxes);
  EXPECT_EQ(boxes, 2u);
  const size_t at11 = ConvertLattice(11, &boxes);
  EXPECT_EQ(boxes, 2u);
  const size_t at20 = ConvertLattice(20, &boxes);
  EXPECT_EQ(boxes, 2u);
  const size_t at21 = ConvertLattice(21, &boxes);
  EXPECT_EQ(boxes, 2u);
  EXPECT_EQ(at11 - at10, at21 - at20) << "each level costs the same number of host calls";
  EXPECT_LT(at21 - at20, 64u);
}

}  // namespace
}  // namespace vorn::test
