// Structure around the frames: layers, groups (nested, containing themselves, too deep), nested
// content, master items and the page lists that override them, and script labels.
#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

constexpr double kU = 65536;

FixtureObject& ObjectOf(ItemDocument& doc, int32_t uid) {
  for (FixtureObject& o : doc.model.objects) {
    if (o.uid == uid) return o;
  }
  throw std::invalid_argument("no such object");
}

// A small frame: a 10 x 10 square whose top left corner is at (x, y) on a 612 x 792 page.
FixtureObject& Square(ItemDocument& doc, const ItemDocument::Spread& s, int32_t uid, double x, double y,
                      size_t layer = 0, bool listed = true) {
  return doc.AddItem(s, kItemClassId, uid, {}, layer, listed)
      .Attr(5675, RectPath(0, 0, 10, 10))
      .Attr(337, Translation(x - 306, y - 396));
}

std::vector<int32_t> BoxUids(const RecordingSink& sink) {
  std::vector<int32_t> uids;
  for (const SeenBox& b : sink.boxes) uids.push_back(b.uid);
  return uids;
}

std::vector<GroupRecord> GroupRecords(const ConversionContext& ctx) {
  std::vector<GroupRecord> out;
  const int32_t n = MemHandleCount(ctx.recordArrays.groups);
  const auto* records = static_cast<const GroupRecord*>(LockMemHandle(ctx.recordArrays.groups));
  if (records != nullptr) out.assign(records, records + n);
  UnlockMemHandle(ctx.recordArrays.groups);
  return out;
}

std::vector<int32_t> Members(const GroupRecord& g) {
  std::vector<int32_t> ids(size_t(MemHandleCount(g.members)));
  const auto* p = static_cast<const int32_t*>(LockMemHandle(g.members));
  if (p != nullptr) std::copy(p, p + ids.size(), ids.begin());
  UnlockMemHandle(g.members);
  return ids;
}

TEST_F(ItemWalkTest, LayersInDocumentOrderAndOnlyFrontAndBackKinds) {
  ItemDocument doc;
  const int32_t first = doc.AddLayer({"First"}), second = doc.AddLayer({"Second"});
  const auto s = doc.AddPagedSpread(false, {{{}}, {0, 0, 2}}, {second, first, first});
  const int32_t onSecond = doc.NextUid(), onFirst = doc.NextUid(), hidden = doc.NextUid();
  Square(doc, s, onSecond, 0, 0, 0);
  Square(doc, s, onFirst, 0, 0, 1);
  Square(doc, s, hidden, 0, 0, 2);  // a spread layer of kind 2
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, s.uid);
  EXPECT_EQ(BoxUids(sink), (std::vector<int32_t>{onFirst, onSecond}));
  EXPECT_EQ(sink.boxes[0].box.layerUid, first);

  // Without layer objects every front and back spread layer is converted in one pass.
  ItemDocument bare;
  const auto t = bare.AddPagedSpread(false, {{{}}, {1, 2, 0}});
  const int32_t a = bare.NextUid(), b = bare.NextUid(), c = bare.NextUid();
  Square(bare, t, a, 0, 0, 0);
  Square(bare, t, b, 0, 0, 1);
  Square(bare, t, c, 0, 0, 2);
  ConversionContext& bareCtx = ReadModel(bare.Write());
  sink.boxes.clear();
  Walk(bareCtx, t.uid);
  EXPECT_EQ(BoxUids(sink), (std::vector<int32_t>{a, c}));
}

TEST_F(ItemWalkTest, GroupsNestAndPlaceTheirMembers) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t outer = doc.NextUid(), inner = doc.NextUid(), a = doc.NextUid(), b = doc.NextUid(),
                c = doc.NextUid(), guide = doc.NextUid();
  doc.AddItem(s, kGroupClassId, outer, {a, inner, guide}).Attr(1037, Translation(100, 0));
  doc.AddItem(s, kGroupClassId, inner, {b, c}, 0, false).Attr(1037, Matrix(2, 0, 0, 2, 0, 50));
  Square(doc, s, a, 0, 0, 0, false).Attr(28163, GraphicAttrs({{67606, {Dbl(50)}}}));
  Square(doc, s, b, 0, 0, 0, false);
  Square(doc, s, c, 20, 0, 0, false);
  doc.AddItem(s, kGuideClassId, guide, {}, 0, false).Attr(13064, FixtureData().F64(0).I32(s.uid).I16(1));
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, s.uid);
  ASSERT_EQ(BoxUids(sink), (std::vector<int32_t>{a, b, c}));
  EXPECT_NEAR(sink.boxes[0].Left(), 100, 1e-9);  // the outer group's move
  // Inner members: scaled by 2 about the spread origin, moved by (0, 50), then by (100, 0).
  // b's corner at spread (-306, -396) lands at (-612 + 100, -792 + 50): page (-206, -346).
  EXPECT_NEAR(sink.boxes[1].Left(), -206, 1e-9);
  EXPECT_NEAR(sink.boxes[1].Top(), -346, 1e-9);
  EXPECT_NEAR(sink.boxes[1].Right() - sink.boxes[1].Left(), 20, 1e-9);
  EXPECT_NEAR(sink.boxes[2].Left(), -166, 1e-9);
  EXPECT_EQ(ctx.textScale.opacity, 65536.0);  // a member's opacity is not left behind
  EXPECT_EQ(sink.guides.size(), 1u);
  // The walk groups after each top-level item: no record is left over.
  EXPECT_EQ(ctx.recordArrays.groups, 0u);
  ASSERT_EQ(sink.groups.size(), 2u);
  EXPECT_EQ(sink.groups[0].uid, inner);  // the inner group is read first
  EXPECT_EQ(sink.groups[1].members, (std::vector<int32_t>{a, inner, guide}));
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
}

// The records of one top-level item before it is grouped: one per group in the order met, 0 for
// the inner group and for the guide; the inner record names its parent and its place there.
TEST_F(ItemWalkTest, GroupRecordsNameTheirParentAndPlace) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t outer = doc.NextUid(), inner = doc.NextUid(), a = doc.NextUid(), b = doc.NextUid(),
                c = doc.NextUid(), guide = doc.NextUid(), sibling = doc.NextUid(), d = doc.NextUid();
  doc.AddItem(s, kGroupClassId, outer, {a, inner, guide, sibling});
  doc.AddItem(s, kGroupClassId, inner, {b, c}, 0, false);
  doc.AddItem(s, kGroupClassId, sibling, {d}, 0, false);
  for (int32_t m : {a, b, c, d}) Square(doc, s, m, 0, 0, 0, false);
  doc.AddItem(s, kGuideClassId, guide, {}, 0, false).Attr(13064, FixtureData().F64(0).I32(s.uid).I16(1));
  ConversionContext& ctx = ReadModel(doc.Write());
  const SpreadRecord* spread = ctx.documentLists.spreads;
  while (spread != nullptr && spread->uid != s.uid) spread = spread->next;
  ASSERT_NE(spread, nullptr);
  ItemNode* top = nullptr;
  for (const SpreadLayerRecord* l = spread->layers; l != nullptr && top == nullptr; l = l->next)
    for (ItemNode* n = l->items; n != nullptr && top == nullptr; n = n->next)
      if (n->uid == outer) top = n;
  ASSERT_NE(top, nullptr);
  ConvertPageItem(&ctx, top, 0, nullptr, nullptr);
  const std::vector<GroupRecord> records = GroupRecords(ctx);
  ASSERT_EQ(records.size(), 3u);
  ASSERT_EQ(BoxUids(sink), (std::vector<int32_t>{a, b, c, d}));
  const int32_t idA = sink.boxes[0].box.hostBoxId, idB = sink.boxes[1].box.hostBoxId,
                idC = sink.boxes[2].box.hostBoxId, idD = sink.boxes[3].box.hostBoxId;
  EXPECT_EQ(Members(records[0]), (std::vector<int32_t>{idA, 0, 0, 0}));
  EXPECT_EQ(Members(records[1]), (std::vector<int32_t>{idB, idC}));
  EXPECT_EQ(Members(records[2]), (std::vector<int32_t>{idD}));
  EXPECT_EQ(records[0].itemNode, nullptr);  // read by nothing after the group
  EXPECT_EQ(records[0].parent, 0);
  EXPECT_EQ(records[1].parent, 1);  // record 0, index + 1
  EXPECT_EQ(records[1].parentSlot, 1);
  EXPECT_EQ(records[2].parent, 1);  // a sibling, not a child of the inner group
  EXPECT_EQ(records[2].parentSlot, 3);
  EXPECT_EQ(ctx.groupWalk.openGroup, 0);
  FreeGroupArray(&ctx);
}

// A group inside a frame that is a group's member stands alone: the frame keeps its place.
TEST_F(ItemWalkTest, AGroupInsideAFrameIsNoMemberOfTheFramesGroup) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t outer = doc.NextUid(), frame = doc.NextUid(), inner = doc.NextUid(), a = doc.NextUid(),
                b = doc.NextUid(), c = doc.NextUid();
  doc.AddItem(s, kGroupClassId, outer, {frame, a});
  Square(doc, s, frame, 50, 50, 0, false).Attr(5667, FixtureData().I16(1));
  ObjectOf(doc, frame).attrs[0].data = FixtureData().I32(s.uid).I32(0).UidList({inner});
  doc.AddItem(s, kGroupClassId, inner, {b, c}, 0, false);
  for (int32_t m : {a, b, c}) Square(doc, s, m, 0, 0, 0, false);
  ConversionContext& ctx = ReadModel(doc.Write());
  ItemNode* top = nullptr;
  for (const SpreadLayerRecord* l = ctx.documentLists.spreads->layers; l != nullptr && top == nullptr; l = l->next)
    for (ItemNode* n = l->items; n != nullptr && top == nullptr; n = n->next)
      if (n->uid == outer) top = n;
  ASSERT_NE(top, nullptr);
  ConvertPageItem(&ctx, top, 0, nullptr, nullptr);
  const std::vector<GroupRecord> records = GroupRecords(ctx);
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(BoxUids(sink), (std::vector<int32_t>{frame, b, c, a}));
  EXPECT_EQ(Members(records[0]), (std::vector<int32_t>{sink.boxes[0].box.hostBoxId, sink.boxes[3].box.hostBoxId}));
  EXPECT_EQ(records[1].parent, 0);
  FreeGroupArray(&ctx);
}

TEST_F(ItemWalkTest, GroupsAndFramesThatHoldThemselvesAreRefused) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t self = doc.NextUid(), a = doc.NextUid(), loop1 = doc.NextUid(), loop2 = doc.NextUid(),
                frame = doc.NextUid();
  doc.AddItem(s, kGroupClassId, self, {a, self});
  Square(doc, s, a, 0, 0, 0, false);
  doc.AddItem(s, kGroupClassId, loop1, {loop2});
  doc.AddItem(s, kGroupClassId, loop2, {loop1}, 0, false);
  Square(doc, s, frame, 50, 50).Attr(5667, FixtureData().I16(1));
  ObjectOf(doc, frame).attrs[0].data = FixtureData().I32(s.uid).I32(0).UidList({frame});  // its content is itself
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, s.uid);
  EXPECT_EQ(BoxUids(sink), (std::vector<int32_t>{a, frame}));
  EXPECT_EQ(ctx.problemFlags.itemProblems, 3);
  EXPECT_EQ(ctx.itemPath.depth, 0);
}

TEST_F(ItemWalkTest, NestingDeeperThanTheLimitIsRefused) {
  for (int32_t depth : {kMaxItemNesting - 1, kMaxItemNesting}) {
    ItemDocument doc;
    doc.AddLayer({});
    const auto s = doc.AddPagedSpread(false, {});
    std::vector<int32_t> groups;
    for (int32_t i = 0; i < depth; ++i) groups.push_back(doc.NextUid());
    const int32_t leaf = doc.NextUid();
    for (int32_t i = 0; i < depth; ++i) {
      const int32_t member = i + 1 < depth ? groups[size_t(i) + 1] : leaf;
      doc.AddItem(s, kGroupClassId, groups[size_t(i)], {member}, 0, i == 0);
    }
    Square(doc, s, leaf, 0, 0, 0, false);
    ConversionContext& ctx = ReadModel(doc.Write());
    sink.boxes.clear();
    Walk(ctx, s.uid);
    const bool fits = depth < kMaxItemNesting;  // the groups and the frame inside them
    EXPECT_EQ(sink.boxes.size(), fits ? 1u : 0u) << depth;
    EXPECT_EQ(ctx.problemFlags.itemProblems, fits ? 0 : 1) << depth;
  }
}

TEST_F(ItemWalkTest, FramesHoldingAPageItemConvertIt) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t outer = doc.NextUid(), inner = doc.NextUid();
  Square(doc, s, outer, 0, 0).Attr(5667, FixtureData().I16(1));
  ObjectOf(doc, outer).attrs[0].data = FixtureData().I32(s.uid).I32(0).UidList({inner});
  Square(doc, s, inner, 100, 100, 0, false);
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, s.uid);
  EXPECT_EQ(BoxUids(sink), (std::vector<int32_t>{outer, inner}));
  EXPECT_EQ(sink.boxes[0].box.contentType, kContentPicture);
  EXPECT_NEAR(sink.boxes[1].Left(), 100, 1e-9);
}

// A page's list 5124 as the files keep it: the count N, then N and the N master items, then N
// and the N items that override them (N = 19: 164 bytes).
FixtureData OverrideListData(int32_t n, int32_t firstMaster, int32_t firstItem) {
  FixtureData d;
  d.I32(n).I32(n);
  for (int32_t i = 0; i < n; ++i) d.I32(firstMaster + i);
  d.I32(n);
  for (int32_t i = 0; i < n; ++i) d.I32(firstItem + i);
  return d;
}

std::vector<int32_t> Range(int32_t first, int32_t n) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < n; ++i) out.push_back(first + i);
  return out;
}

struct OverrideCase {
  const char* name;
  FixtureData data;
  std::vector<int32_t> deleted;  // the master items whose copies go
  bool damaged;
};
void PrintTo(const OverrideCase& c, std::ostream* out) { *out << c.name; }

class OverrideLists : public ItemWalkTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverrideLists, DeleteTheCopiesOfEveryMasterItemTheyName) {
  const OverrideCase& c = GetParam();
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  ObjectOf(doc, s.pages[0]).Attr(5124, c.data);
  ConversionContext& ctx = ReadModel(doc.Write());
  ctx.currentPageRecord[0] = 3;
  ctx.currentPageRecord[3] = 5;  // the spread's first page
  Walk(ctx, s.uid);
  std::vector<std::array<int32_t, 3>> deleted;
  for (int32_t uid : c.deleted) deleted.push_back({3, 5, uid});
  EXPECT_EQ(sink.deletedBoxes, deleted);
  EXPECT_EQ(sink.deletedGuides, deleted);
  EXPECT_EQ(ctx.problemFlags.itemProblems, c.damaged ? 1 : 0);
  EXPECT_TRUE(sink.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OverrideLists,
    ::testing::Values(
        OverrideCase{"One", OverrideListData(1, 501, 601), {501}, false},
        // 02 00 00 00 | 02 00 00 00 a8 01 00 00 02 01 00 00 | 02 00 00 00 78 08 00 00 95 08 00 00
        OverrideCase{"Two", FixtureData().I32(2).I32(2).I32(0x1a8).I32(0x102).I32(2).I32(0x878).I32(0x895),
                     {0x1a8, 0x102}, false},
        OverrideCase{"Nineteen", OverrideListData(19, 2138, 2374), Range(2138, 19), false},
        OverrideCase{"Empty", FixtureData().I32(0).I32(0).I32(0), {}, false},
        OverrideCase{"CountAlone", FixtureData().I32(0), {}, false},
        // A damaged list deletes nothing: the lists' counts disagree with the first.
        OverrideCase{"CountsDisagree", FixtureData().I32(3).I32(2).I32(501).I32(502).I32(2).I32(601).I32(602),
                     {}, true},
        // The first list's count is too large: read as it stands, the second list's count (1)
        // would be a master item.
        OverrideCase{"FirstCountTooLarge", FixtureData().I32(1).I32(2).I32(501).I32(1).I32(601), {}, true},
        // The second list is cut short; a count that passes the data is cut to what it holds.
        OverrideCase{"CutShort", FixtureData().I32(2).I32(2).I32(501).I32(502).I32(2).I32(601), {}, true},
        OverrideCase{"HugeCount", FixtureData().I32(2).I32(0x7fffffff).I32(501).I32(502), {}, true},
        OverrideCase{"NegativeCount", FixtureData().I32(-1).I32(-1).I32(-1), {}, true},
        OverrideCase{"BytesLeftOver", OverrideListData(1, 501, 601).I32(7), {}, true},
        OverrideCase{"NoLists", FixtureData().I16(1), {}, true}),
    [](const ::testing::TestParamInfo<OverrideCase>& row) { return row.param.name; });

TEST_F(ItemWalkTest, MasterItemsAndTheDocumentItemsThatOverrideThem) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto master = doc.AddPagedSpread(true, {});
  const auto spread = doc.AddPagedSpread(false, {});
  const int32_t overridden = doc.NextUid(), kept = doc.NextUid(), masterGuide = doc.NextUid();
  Square(doc, master, overridden, 0, 0).Attr(5157, FixtureData().I32(1).I32(900).I32(spread.pages[0]));
  Square(doc, master, kept, 0, 0).Attr(5157, FixtureData().I32(0));
  doc.AddItem(master, kGuideClassId, masterGuide)
      .Attr(13064, FixtureData().F64(0).I32(master.uid).I16(1))
      .Attr(5157, FixtureData().I32(1).I32(901).I32(spread.pages[0]));
  const int32_t copy = doc.NextUid(), guideCopy = doc.NextUid();
  Square(doc, spread, copy, 0, 0).Attr(5156, FixtureData().I32(overridden));
  doc.AddItem(spread, kGuideClassId, guideCopy)
      .Attr(13064, FixtureData().F64(0).I32(spread.uid).I16(1))
      .Attr(5156, FixtureData().I32(masterGuide));
  ConversionContext& ctx = ReadModel(doc.Write());
  ctx.currentPageRecord[0] = 2;
  Walk(ctx, master.uid, true);
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].box.masterItemUid, overridden);
  EXPECT_EQ(sink.boxes[1].box.masterItemUid, 0);
  ASSERT_EQ(sink.guides.size(), 1u);
  EXPECT_EQ(sink.guides[0].request.itemUid, masterGuide);
  EXPECT_TRUE(sink.deletedBoxes.empty());
  Walk(ctx, spread.uid);
  EXPECT_EQ(sink.boxes[2].box.masterItemUid, 0);
  EXPECT_EQ(sink.deletedBoxes, (std::vector<std::array<int32_t, 3>>{{2, 0, overridden}}));
  EXPECT_EQ(sink.deletedGuides, (std::vector<std::array<int32_t, 3>>{{2, 0, masterGuide}}));
  EXPECT_EQ(sink.guides[1].request.itemUid, 0);
}

// On a spread of three pages, each override deletes the master's copy on one host page: the page
// whose list names the item, else the item's own page (a frame's by the middle of its box, a
// guide's by its owner, a vertical guide of the spread by its position; a horizontal one the
// first host page). Where the pages are made from the last, page j's host page is the (2 - j)-th.
class CopiesOfOnePage : public ItemWalkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CopiesOfOnePage, EachOverrideDeletesTheCopyOfItsOwnPage) {
  const bool fromTheLast = GetParam();
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, SpreadLayout{{PageDef{}, PageDef{}, PageDef{}}, {0}});
  const int32_t listed = doc.NextUid(), unlisted = doc.NextUid();
  // Both stand on the third page (pages 0 to 2 stand at -918, -306 and 306 across the spread);
  // the first is the second page's, whose list names it.
  Square(doc, s, listed, 712, 0).Attr(5156, FixtureData().I32(501));
  Square(doc, s, unlisted, 712, 0).Attr(5156, FixtureData().I32(504));
  // Guides: of the second page (listed), of the first, of the spread across the third, and
  // across the spread.
  const int32_t guides[] = {doc.NextUid(), doc.NextUid(), doc.NextUid(), doc.NextUid()};
  const struct {
    double position;
    int32_t owner;
    int16_t orientation;
    int32_t masterItem;
  } guideDefs[] = {
      {10, s.pages[1], 0, 503}, {20, s.pages[0], 1, 505}, {306 + 100, s.uid, 0, 506}, {30, s.uid, 1, 507}};
  for (size_t i = 0; i < 4; ++i)
    doc.AddItem(s, kGuideClassId, guides[i])
        .Attr(13064,
              FixtureData().F64(guideDefs[i].position).I32(guideDefs[i].owner).I16(guideDefs[i].orientation))
        .Attr(5156, FixtureData().I32(guideDefs[i].masterItem));
  // The second page's list: 501 to 503, in whose place stand `listed`, an item of no page and the
  // first guide.
  FixtureData list;
  list.I32(3).I32(3).I32(501).I32(502).I32(503).I32(3).I32(listed).I32(doc.NextUid()).I32(guides[0]);
  ObjectOf(doc, s.pages[1]).Attr(5124, list);
  ConversionContext& ctx = ReadModel(doc.Write());
  ctx.pref1331Flag = fromTheLast ? 1 : 0;
  ctx.currentPageRecord[0] = 3;
  ctx.currentPageRecord[3] = 10;
  Walk(ctx, s.uid);
  const auto on = [&](int32_t page, int32_t item) {
    return std::array<int32_t, 3>{3, 10 + (fromTheLast ? 2 - page : page), item};
  };
  using Copies = std::vector<std::array<int32_t, 3>>;
  const Copies listedCopies{on(1, 501), on(1, 502), on(1, 503)};
  Copies boxes = listedCopies, guideCopies = listedCopies;
  boxes.insert(boxes.end(), {on(1, 501), on(2, 504)});
  guideCopies.insert(guideCopies.end(), {on(1, 503), on(0, 505), on(2, 506), {3, 10, 507}});
  EXPECT_EQ(sink.deletedBoxes, boxes);
  EXPECT_EQ(sink.deletedGuides, guideCopies);
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, CopiesOfOnePage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "MadeFromTheLast" : "MadeFromTheFirst";
                         });

// A damaged list says nothing about the pages of the items it names either: an item that names
// its master item deletes the copy of its own page.
TEST_F(ItemWalkTest, AnItemADamagedListNamesDeletesTheCopyOfItsOwnPage) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, SpreadLayout{{PageDef{}, PageDef{}, PageDef{}}, {0}});
  const int32_t item = doc.NextUid();
  Square(doc, s, item, 712, 0).Attr(5156, FixtureData().I32(501));  // on the third page
  ObjectOf(doc, s.pages[1]).Attr(5124, OverrideListData(1, 501, item).I32(7));
  ConversionContext& ctx = ReadModel(doc.Write());
  ctx.currentPageRecord[0] = 3;
  ctx.currentPageRecord[3] = 10;
  Walk(ctx, s.uid);
  EXPECT_EQ(sink.deletedBoxes, (std::vector<std::array<int32_t, 3>>{{3, 12, 501}}));
  EXPECT_EQ(ctx.problemFlags.itemProblems, 1);
}

TEST_F(ItemWalkTest, ScriptLabelsNameTheBox) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const auto label = [&](int32_t count, std::vector<std::string> strings) {
    FixtureData d;
    d.I16(0x7B7B).I32(count);
    for (const std::string& t : strings) d.Append(doc.Name(t));
    return d;
  };
  struct Case {
    FixtureData data;
    std::string name;
  } cases[] = {
      {label(1, {"Label", "Logo"}), "Logo"},
      {label(2, {"Label", "first", "Other", "second"}), "first"},
      {label(1, {"Label", std::string(300, 'x')}), std::string(255, 'x')},
      {label(0, {}), ""},
      {label(0, {"Label", "stale"}), ""},
      {FixtureData().I16(0x7B7B), ""},
  };
  std::vector<int32_t> uids;
  for (const Case& c : cases) {
    uids.push_back(doc.NextUid());
    Square(doc, s, uids.back(), 0, 0).Attr(11275, c.data);
  }
  ConversionContext& ctx = ReadModel(doc.Write());
  Walk(ctx, s.uid);
  ASSERT_EQ(sink.boxes.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Narrow(sink.boxes[i].box.label), cases[i].name) << i;
}

TEST_F(ItemWalkTest, AnchoredItemsTakeTheirPosition) {
  ItemDocument doc;
  doc.AddLayer({});
  const auto s = doc.AddPagedSpread(false, {});
  const int32_t first = doc.NextUid(), second = doc.NextUid();
  Square(doc, s, first, 30, 40, 0, false);
  Square(doc, s, second, 30, 40, 0, false);
  ConversionContext& ctx = ReadModel(doc.Write());
  ctx.pageOrigin = {306 * kU, -396 * kU};
  ctx.pageTop = {1, -396 * kU};
  const AnchorInfo own{77, -1, 0}, given{78, 5 * int32_t(kU), 1};
  for (const auto& [uid, anchor] : {std::pair{first, &own}, std::pair{second, &given}}) {
    ItemNode* node = ReadItemNode(&ctx, uid);
    node->uid = uid;
    ConvertPageItem(&ctx, node, 0, nullptr, anchor);
    FreeItemNodes(node);
  }
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].box.anchor.uid, 77);
  EXPECT_EQ(sink.boxes[0].box.anchor.position, (40 - 396) * kU);  // its top plus the page origin's y
  EXPECT_EQ(sink.boxes[1].box.anchor.position, 5 * kU);
  EXPECT_EQ(sink.boxes[1].box.anchor.customPosition, 1);
}

}  // namespace
}  // namespace vorn::test
