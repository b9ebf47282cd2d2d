// Spreads, spread layers and item nodes: which records they keep, and lists that name missing,
// repeated or more objects than they hold.
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// A one-int32 payload; each record carries a distinct value, so the value read back shows which
// record landed in a slot.
FixtureData Int(int32_t v) { return FixtureData().I32(v); }

TEST_F(ReadDriverTest, ItemNodeSortsRecordsIntoSlots) {
  DocumentFixture doc;
  const int32_t item = doc.NextUid(), broken = doc.NextUid();
  FixtureObject& o = doc.model.Add(item, 25089);
  // Content list of four int32 values, zero, zero, a count of 1 and the uid 77: 16 bytes, as the
  // length check below expects.
  o.Attr(347, FixtureData().I32(0).I32(0).I32(1).I32(77));
  o.Attr(1484, Int(1)).Attr(337, Int(2));  // a later record of a slot replaces the earlier one
  o.Attr(1501, Int(3)).Attr(5675, Int(4)).Attr(14089, Int(5)).Attr(4242, Int(6)).Attr(5157, Int(7));
  o.Attr(5156, Int(8)).Attr(11275, Int(9)).Attr(14100, Int(10)).Attr(45834, Int(11)).Attr(5685, Int(12));
  ConversionContext& ctx = ReadModel(doc.Bytes());

  ItemNode* node = ReadItemNode(&ctx, item);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->uid, 0);  // the caller stores it
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
  // An absent payload reads as -1.
  const auto value = [&](const AttrRecord* r) {
    ByteCursor c = AttrCursor(ctx, r);
    return HasAttrData(r) ? ReadInt32(ctx, c) : -1;
  };
  EXPECT_EQ(node->contentList->length, 16);
  EXPECT_EQ(value(node->transform), 2);
  EXPECT_EQ(node->transform->id, 337);
  // The replaced record (1484) is no longer chained behind 337.
  EXPECT_EQ(node->transform->next, nullptr);
  EXPECT_EQ(value(node->bounds), 3);
  EXPECT_EQ(value(node->pathGeometry), 4);
  EXPECT_EQ(value(node->masterItemFlag), 7);
  EXPECT_EQ(value(node->overriddenMasterItem), 8);
  EXPECT_EQ(value(node->label), 9);
  EXPECT_EQ(value(node->textOnPath), 11);
  EXPECT_EQ(value(node->kept5685), 12);
  EXPECT_EQ(node->graphicAttrs, nullptr);
  // One block for the node and two for each of the nine kept records: the content list and the
  // eight slots checked above.
  EXPECT_EQ(CountItemBlocks(node), 1 + 2 * 9);
  FreeItemNodes(node);

  // This uid was never added to the model: a node still comes back, holding only its own block,
  // and itemProblems rises to 1.
  ItemNode* missing = ReadItemNode(&ctx, broken);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(CountItemBlocks(missing), 1);
  EXPECT_EQ(ctx.problemFlags.itemProblems, 1);
  FreeItemNodes(missing);
}

TEST_F(ReadDriverTest, ItemListsReadInOrderAndCutToWhatTheyHold) {
  DocumentFixture doc;
  const int32_t a = doc.NextUid(), b = doc.NextUid();
  doc.model.Add(a, 1295).Attr(340, Int(1));
  doc.model.Add(b, 1295).Attr(340, Int(2));
  const int32_t holder = doc.NextUid();
  // List 771 holds two uids, b then a. List 772 claims 1000 but holds one. List 773 has a negative
  // count. There is no list 774.
  doc.model.Add(holder, 42)
      .Attr(771, FixtureData().I32(0).I32(0).I32(2).I32(b).I32(a))
      .Attr(772, FixtureData().I32(0).I32(0).I32(1000).I32(a))
      .Attr(773, FixtureData().I32(0).I32(0).I32(-4).I32(a));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  ctx.problems.damaged = false;  // the document has no page: only the lists are read here
  AttrRecord* lists = ReadObject(ctx, holder, false);
  ItemNode* ordered = ReadItemNodes(&ctx, FindAttr(lists, 771));
  ASSERT_EQ(ChainLength(ordered), 2);
  // Nodes follow the list's order, not the order of the uids.
  EXPECT_EQ(ordered->uid, b);
  EXPECT_EQ(ordered->next->uid, a);
  EXPECT_FALSE(ctx.problems.damaged);
  ItemNode* cut = ReadItemNodes(&ctx, FindAttr(lists, 772));
  // A list that claims more uids than it holds is cut to the one it holds, and the file is marked
  // damaged.
  EXPECT_EQ(ChainLength(cut), 1);
  EXPECT_TRUE(ctx.problems.damaged);
  // A negative count yields no nodes; an absent list attribute does too.
  EXPECT_EQ(ReadItemNodes(&ctx, FindAttr(lists, 773)), nullptr);
  EXPECT_EQ(ReadItemNodes(&ctx, FindAttr(lists, 774)), nullptr);
  FreeItemNodes(ordered);
  FreeItemNodes(cut);
  FreeAttrList(lists);
}

TEST_F(ReadDriverTest, SpreadKeepsItsRecordsAndFreesTheOthers) {
  DocumentFixture doc;
  doc.AddLayer({});
  const int32_t spread = doc.AddSpread(false, {PageBounds{}}, true);
  for (FixtureObject& o : doc.model.objects) {
    // Adds four records to the spread; attribute 440 is not among those the spread keeps.
    if (o.uid == spread) o.Attr(337, Int(1)).Attr(5122, Int(2)).Attr(5133, Int(3)).Attr(440, Int(4));
  }
  ConversionContext& ctx = ReadModel(doc.Bytes());
  const SpreadRecord* s = ctx.documentLists.spreads;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->uid, spread);
  EXPECT_NE(s->childLists, nullptr);
  EXPECT_EQ(s->transform->id, 337);
  EXPECT_EQ(s->attr5122->id, 5122);
  EXPECT_EQ(s->attr5133->id, 5133);
  ASSERT_EQ(ChainLength(s->layers), 2);
  EXPECT_EQ(s->layers->layerRef->id, 770);
  EXPECT_EQ(s->layers->itemList->id, 771);
  EXPECT_EQ(ChainLength(s->layers->items), 1);
  EXPECT_EQ(ChainLength(s->layers->next->items), 1);
  // One block for the spread, two for each of its four kept records, and per layer 1 + 4 + 3
  // blocks.
  EXPECT_EQ(CountSpreadBlocks(s), 1 + 2 * 4 + 2 * (1 + 4 + 3));
}

TEST_F(ReadDriverTest, WithoutRootListsSpreadsComeFromTheirClass) {
  DocumentFixture doc;
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{0, 0, 300, 400}});
  doc.AddSpread(false, {PageBounds{}});
  doc.AddSpread(false, {PageBounds{}});
  // The spreads must now be found by their class instead of by the root's lists.
  doc.withRoot = false;
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ChainLength(ctx.documentLists.masterSpreads), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads), 2);
  EXPECT_EQ(LayersOf(ctx).size(), 1u);
  EXPECT_EQ(ctx.problemFlags.salvage, 1);  // still no root: the pages are not converted
}

TEST_F(ReadDriverTest, ObjectsListedTwiceEnterTheModelOnce) {
  DocumentFixture doc;
  doc.AddLayer({});
  const int32_t master = doc.AddSpread(true, {PageBounds{}});
  const int32_t spread = doc.AddSpread(false, {PageBounds{}});
  // The spread is listed a second time, and the master spread is also listed among the document
  // spreads.
  doc.ListSpread(false, spread);
  doc.ListSpread(false, master);
  // the spread lists its own spread layer twice
  for (FixtureObject& o : doc.model.objects) {
    if (o.uid == spread) {
      // Skipping 12 bytes passes the spread uid, the zero and the list count, which leaves the
      // first spread layer uid.
      const std::vector<uint8_t> children = o.attrs[0].data.Encode(ByteOrder::kLittle);
      ByteCursor c(children);
      c.Skip(12);
      const int32_t layer = c.I32();
      o.attrs[0].data = FixtureData().I32(spread).I32(0).UidList({layer, layer});
    }
  }
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads->layers), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.masterSpreads), 1);
  // Each duplicate is dropped, the master stays only in the master list, and the file is marked
  // damaged.
  EXPECT_TRUE(ctx.problems.damaged);
}

// A file that names one large item a hundred thousand times reads it once.
TEST_F(ReadDriverTest, RepeatedItemsDoNotMultiplyTheModel) {
  DocumentFixture doc;
  doc.AddLayer({});
  const int32_t spread = doc.AddSpread(false, {PageBounds{}});
  int32_t layer = 0, page = 0;
  for (FixtureObject& o : doc.model.objects) {
    if (o.classId == kSpreadLayerClass) layer = o.uid;
    if (o.classId == kPageClass) page = o.uid;
  }
  // The page listed 100000 times as an item of the spread layer.
  std::vector<int32_t> items(100000, page);
  for (FixtureObject& o : doc.model.objects) {
    // A 50000-byte payload on the page, so a copy taken per mention would be large.
    if (o.uid == page) o.Attr(5675, FixtureData().Bytes(std::vector<uint8_t>(50000, 1)));
    if (o.uid == layer) o.attrs[1].data = FixtureData().I32(spread).I32(spread).UidList(items);
  }
  ConversionContext& ctx = ReadModel(doc.Bytes());
  ASSERT_NE(ctx.documentLists.spreads, nullptr);
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads->layers->items), 1);
  EXPECT_TRUE(ctx.problems.damaged);
}

}  // namespace
}  // namespace vorn::test
