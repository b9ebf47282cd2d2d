// The workspace's style lists read into chains: both list forms, style groups, objects listed
// twice, missing objects, cycles and deep nesting of groups, and the copy of a style's block.
#include <vector>

#include "Common/ReadInDesign/StyleLists.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

// Follows next pointers from the head until null and collects each uid in chain order. A null
// chain gives an empty vector.
std::vector<int32_t> Uids(const StyleRecord* chain) {
  std::vector<int32_t> uids;
  for (; chain != nullptr; chain = chain->next) uids.push_back(chain->uid);
  return uids;
}

// One fixture layout per parameter. The major version decides the list form: below 5 a flat uid
// list, from 5 on the root-group form.
struct ListLayout {
  FixtureFormat format;
  ByteOrder order;
  int32_t major;
};

class StyleListTest : public ReadDriverTest, public ::testing::WithParamInterface<ListLayout> {
 protected:
  // Every parameterised test builds its document in the layout of the current parameter.
  StyleDocument NewDocument() const {
    return StyleDocument(GetParam().major, GetParam().order, GetParam().format);
  }
};

TEST_P(StyleListTest, TheListGivesEveryStyleInOrderWithItsRecords) {
  StyleDocument doc = NewDocument();
  const int32_t a = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t b = doc.AddStyle(true, {"Body", a, 0, {DoubleValue(6950, 2)}});
  const int32_t c = doc.AddStyle(true, {"Head", b, b, {}});
  // This character no-style is written with style data but without attribute 575, so it has no
  // attribute list.
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}, 0, 0, 0, true, false});
  const int32_t em = doc.AddStyle(false, {"Emphasis", 0, 0, {Int16Value(6954, 1)}});
  ConversionContext& ctx = ReadModel(doc.Bytes());

  const StyleRecord* para = ctx.documentLists.paragraphStyles;
  // From version 5 on, the fixture's root group is listed right after the first uid, so the chain
  // reads {a, root, b, c}. The flat list before version 5 has no group.
  const std::vector<int32_t> expected = GetParam().major < 5
                                            ? std::vector<int32_t>{a, b, c}
                                            : std::vector<int32_t>{a, doc.RootGroup(true), b, c};
  EXPECT_EQ(Uids(para), expected);
  // Reading only builds the chain. Nothing is resolved yet, and no display name or block is filled
  // in; the later build stages do that.
  for (const StyleRecord* s = para; s != nullptr; s = s->next) {
    EXPECT_EQ(s->resolved, 0);
    EXPECT_EQ(s->name.length, 0) << "the builder writes the display name";
    EXPECT_EQ(s->block.fontSize, 0);
    // The root group has no style data, so it is not a style node. Every other record must be a
    // style node with an attribute list.
    if (s->uid == doc.RootGroup(true)) {
      EXPECT_FALSE(IsStyleNode(s)) << "a group has no style data";
      continue;
    }
    EXPECT_TRUE(IsStyleNode(s));
    EXPECT_NE(s->attrList, nullptr);
  }
  const StyleRecord* chars = ctx.documentLists.characterStyles;
  ASSERT_NE(chars, nullptr);
  EXPECT_EQ(chars->uid, none);
  // This style was written without attribute 575, so its attrList stays null.
  EXPECT_EQ(chars->attrList, nullptr);
  EXPECT_EQ(Uids(chars).back(), em);
  EXPECT_EQ(ctx.problemFlags.styleProblems, 0);
}

TEST_P(StyleListTest, AStyleThatCannotBeReadIsLeftOutAndCounted) {
  StyleDocument doc = NewDocument();
  const int32_t a = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  // Uid 9999 is listed but has no object. The reader leaves it out, keeps a first and b last, and
  // counts one style problem.
  doc.AlsoList(true, 9999);
  const int32_t b = doc.AddStyle(true, {"Body", a, 0, {}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  const std::vector<int32_t> uids = Uids(ctx.documentLists.paragraphStyles);
  EXPECT_EQ(uids.front(), a);
  EXPECT_EQ(uids.back(), b);
  EXPECT_EQ(std::count(uids.begin(), uids.end(), 9999), 0);
  EXPECT_EQ(ctx.problemFlags.styleProblems, 1);
}

// The layouts cover the old format (version 3), paged version 4 with the flat list, and versions 5
// to 7 with the group form, in both byte orders. Version 6 and later add an int32 to each style's
// data.
INSTANTIATE_TEST_SUITE_P(Layouts, StyleListTest,
                         ::testing::Values(ListLayout{FixtureFormat::kPaged, ByteOrder::kBig, 4},
                                           ListLayout{FixtureFormat::kOld, ByteOrder::kLittle, 3},
                                           ListLayout{FixtureFormat::kPaged, ByteOrder::kLittle, 5},
                                           ListLayout{FixtureFormat::kPaged, ByteOrder::kBig, 6},
                                           ListLayout{FixtureFormat::kPaged, ByteOrder::kLittle, 7}));

// The version 4 list is written as the first uid, an int16 count of the rest, those uids, and 4
// trailing bytes. It must be read as a, b, c without marking damage.
TEST_F(ReadDriverTest, AVersion4ListIsAUidACountAndTheUidsWithFourBytesAfter) {
  StyleDocument doc(4, ByteOrder::kBig);
  const int32_t a = doc.AddStyle(true, {"A", 0, 0, {}});
  const int32_t b = doc.AddStyle(true, {"B", 0, 0, {}});
  const int32_t c = doc.AddStyle(true, {"C", 0, 0, {}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(Uids(ctx.documentLists.paragraphStyles), (std::vector<int32_t>{a, b, c}));
  EXPECT_EQ(ParagraphStyleListId, 558);
  EXPECT_EQ(CharacterStyleListId, 559);
  EXPECT_FALSE(ctx.problems.damaged);
}

TEST_F(ReadDriverTest, AVersion5ListReadsItsThreeUidsAndGroupsBeforeTheirChildren) {
  StyleDocument doc(5);
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  const int32_t normal = doc.AddStyle(true, {"NormalParagraphStyle", none, 0, {}});
  const int32_t chapter = doc.AddGroup(true, "Chapter");
  const int32_t head = doc.AddStyle(true, {"Heading", normal, 0, {}, chapter});
  const int32_t inner = doc.AddGroup(true, "Inner", chapter);
  const int32_t deep = doc.AddStyle(true, {"Deep", 0, 0, {}, inner});
  const int32_t after = doc.AddStyle(true, {"After", 0, 0, {}});
  // The list now holds head twice: once as a child of chapter and once at the top. The expected
  // chain shows it once, at its first place.
  doc.AlsoList(true, head);  // listed again at the top: keeps its first place
  ConversionContext& ctx = ReadModel(doc.Bytes());
  // Each group comes before its children, depth first: none, root, normal, then chapter with head
  // and inner, inner with deep, and after last.
  EXPECT_EQ(Uids(ctx.documentLists.paragraphStyles),
            (std::vector<int32_t>{none, doc.RootGroup(true), normal, chapter, head, inner, deep, after}));
  EXPECT_EQ(ParagraphStyleListId, 10452);
  // The walk below assumes inner is in the chain; the expectation above has already checked that.
  const StyleRecord* group = ctx.documentLists.paragraphStyles;
  while (group->uid != inner) group = group->next;
  // A group's record carries the name from attribute 10450 and a pointer to its group record.
  EXPECT_STREQ(group->groupName.text, "Inner");
  ASSERT_NE(group->groupRecord, nullptr);
  EXPECT_EQ(ctx.problemFlags.styleProblems, 0);
}

TEST_F(ReadDriverTest, GroupsThatListEachOtherAreReadOnce) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  const int32_t outer = doc.AddGroup(true, "Outer");
  const int32_t inner = doc.AddGroup(true, "Inner", outer);
  // Outer and inner now list each other, and inner also lists itself. Reading must end, and each
  // group must appear once in the chain.
  doc.AlsoList(true, outer, inner);  // a cycle
  doc.AlsoList(true, inner, inner);  // and a group in itself
  ConversionContext& ctx = ReadModel(doc.Bytes());
  const std::vector<int32_t> uids = Uids(ctx.documentLists.paragraphStyles);
  EXPECT_EQ(std::count(uids.begin(), uids.end(), outer), 1);
  EXPECT_EQ(std::count(uids.begin(), uids.end(), inner), 1);
}

TEST_F(ReadDriverTest, GroupsNestedTooDeeplyAreCutAndCounted) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  int32_t parent = 0;
  // Each group is nested in the one made before it, which gives kMaxStyleGroupDepth + 5 levels.
  for (int i = 0; i < kMaxStyleGroupDepth + 5; ++i)
    parent = doc.AddGroup(true, "G" + std::to_string(i), parent);
  ConversionContext& ctx = ReadModel(doc.Bytes());
  // The chain stops at kMaxStyleGroupDepth + 2 records. The deeper groups are dropped, and the cut
  // counts as one style problem.
  EXPECT_EQ(ChainLength(ctx.documentLists.paragraphStyles), kMaxStyleGroupDepth + 2);
  EXPECT_EQ(ctx.problemFlags.styleProblems, 1);
}

TEST_F(ReadDriverTest, AStyleListWithoutDataGivesAnEmptyChain) {
  StyleDocument doc(5);
  // The list attribute is present but holds no bytes. The result is a null chain and no counted
  // problem.
  doc.Workspace().Attr(10452, FixtureData());
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.documentLists.paragraphStyles, nullptr);
  EXPECT_EQ(ctx.problemFlags.styleProblems, 0);
}

TEST_F(ReadDriverTest, AListCountLargerThanItsDataIsCutAndMarksDamage) {
  StyleDocument doc(4);
  const int32_t a = doc.AddStyle(true, {"A", 0, 0, {}});
  // The list claims 500 uids but holds only one. Reading stops at the end of the data, keeps {a},
  // and marks the document damaged.
  doc.Workspace().Attr(558, FixtureData().I32(a).I16(500).I32(a));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(Uids(ctx.documentLists.paragraphStyles), std::vector<int32_t>{a});
  EXPECT_TRUE(ctx.problems.damaged);
}

TEST_F(ReadDriverTest, CopyingAStyleTakesItsBlockAndOtherwiseTheDefaultBlock) {
  StyleDocument doc(5);
  doc.SetDefaults({DoubleValue(6915, 9)});
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  const int32_t noData = doc.AddStyle(true, {"NoData", 0, 0, {}, 0, 0, 0, false});
  const int32_t emphasis = doc.AddStyle(false, {"Emphasis", 0, 0, {}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  // Each paragraph record's fontSize is set to its own uid, so the copied value shows whose block
  // was taken.
  for (StyleRecord* s = ctx.documentLists.paragraphStyles; s != nullptr; s = s->next)
    s->block.fontSize = s->uid;
  TextAttrBlock out{};
  CopyStyleAttrs(&ctx, none, &out, true);
  EXPECT_EQ(out.fontSize, none);
  CopyStyleAttrs(&ctx, noData, &out, true);
  // 9 * 65536 is the default list's 9 pt in 16.16 fixed point. The default block is copied
  // whenever the uid is not a style node in the chosen chain.
  EXPECT_EQ(out.fontSize, 9 * 65536) << "a style without style data is never found";
  CopyStyleAttrs(&ctx, doc.RootGroup(true), &out, true);
  EXPECT_EQ(out.fontSize, 9 * 65536) << "nor is a group";
  // The last argument picks the chain: true for paragraph, false for character. The no-style is a
  // paragraph style, so the character chain does not have it.
  CopyStyleAttrs(&ctx, none, &out, false);
  EXPECT_EQ(out.fontSize, 9 * 65536) << "the character chain does not hold it";
  (void)emphasis;
}

}  // namespace
}  // namespace vorn::test
