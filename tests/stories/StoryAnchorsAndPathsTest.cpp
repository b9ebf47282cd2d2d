// Stories reached other ways than a frame's content: the vertical place of an item anchored in
// text (attribute 711, and 10240 over it), the text on a path of a frame, and the lists of
// documents before version 4 that moved behind attribute 48945.
#include <gtest/gtest.h>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Public/HostWrappers.h"
#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

constexpr double kU = 65536;

// The uids of a story's lists as the writer put them into its attribute 547.
struct StoryLists {
  int32_t paragraphs = 0, characters = 0, text = 0, inlines = 0;
};

StoryLists ListsOf(const StoryDoc& doc, int32_t story) {
  for (const FixtureObject& o : doc.doc.model.objects) {
    if (o.uid != story) continue;
    const std::vector<uint8_t> bytes = o.attrs.at(0).data.Encode(doc.doc.model.order);
    ByteCursor c(bytes, doc.doc.model.order);
    StoryLists l;
    l.paragraphs = c.At(6).I32();
    l.characters = c.At(14).I32();
    l.text = c.At(18).I32();
    l.inlines = c.At(22).I32();
    return l;
  }
  return {};
}

class StoryAnchors : public StoryTest {
 protected:
  // Converts the document and reads the story into a text box on its first page, where the host
  // can anchor boxes in its text; answers the box.
  int32_t ReadOnPage(StoryDoc& doc, int32_t story, ConversionContext** out = nullptr,
                     const FixedPoint& pageOrigin = {}) {
    int16_t status = 0;
    ConversionContext& ctx = Convert(doc.doc.Bytes(), &status);
    if (out != nullptr) *out = &ctx;
    ctx.pageOrigin = pageOrigin;
    ctx.hostPageOrigin = {};
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(ctx.hostDocument, hostapi::kContentText, int16_t(hostapi::kShapeRectangle), &r), 0);
    if (r == nullptr) return 0;
    const double bounds[4] = {100, 100, 300, 400};
    for (int i = 0; i < 4; ++i) r->bounds[i] = hostapi::Fixed(bounds[i] * kU);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(ctx.hostDocument, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    ReadStory(&ctx, story, box);
    return box;
  }
  // A story "ab<anchor>c" whose inline object holds a 40 x 20 pt frame; answers the story.
  int32_t AnchoredStory(StoryDoc& doc, const std::vector<std::pair<int32_t, FixtureData>>& settings) {
    const int32_t item = doc.doc.NextUid();
    doc.doc.model.Add(item, 25089)
        .Attr(347, FixtureData().I32(0).I32(0).UidList({}))
        .Attr(340, FixtureData().F64(0).F64(5).F64(40).F64(25));
    const int32_t anchored = doc.doc.NextUid();
    FixtureObject& o = doc.doc.model.Add(anchored, kInlineAnchoredItem);
    for (const auto& [id, data] : settings) o.Attr(id, data);
    o.Attr(712, FixtureData().I32(0).I32(0).UidList({item}));
    return doc.stories.Add({{{{{Bytes(u"ab"), Wide(u"\xfffc"), Bytes(u"c\r")}}}},
                            {},
                            {},
                            {{{3, kInlineAnchoredItem, anchored}, {2}}},
                            {}});
  }
  // The box the host holds anchored in the text box.
  const hostsim::HostBox* AnchoredIn(int32_t textBox) {
    const hostsim::HostStory* s = host_->host().stories().ForBox(textBox, false);
    if (s == nullptr || s->anchoredBoxes.size() != 1) return nullptr;
    return host_->host().boxes().BoxById(s->anchoredBoxes[0]);
  }
};

// Attribute 711 of the anchored object: the place is the double at 144 less the double at 48.
FixtureData AnchorSettings(double at48, double at144) {
  FixtureData d;
  for (int i = 0; i < 19; ++i) d.F64(i == 6 ? at48 : i == 18 ? at144 : 0.5 * i);
  return d;
}

// The anchored copy in the host's text keeps the place the file gives it.
TEST_F(StoryAnchors, TheVerticalPlaceOfAnAnchoredItemComesFrom711) {
  StoryDoc doc(kDocumentKinds[0]);  // version 5
  const int32_t story = AnchoredStory(doc, {{711, AnchorSettings(10, 40)}});
  const int32_t textBox = ReadOnPage(doc, story);
  EXPECT_EQ(Units(SavedStoryOf(textBox)["text"]), u"ab\xfffc" u"c");
  const hostsim::HostBox* box = AnchoredIn(textBox);
  ASSERT_NE(box, nullptr) << "the item went into the text";
  EXPECT_EQ(box->anchorPosition, 2);
  EXPECT_EQ(box->record.anchorPosition, hostapi::Fixed(30 * kU));
  EXPECT_EQ(box->record.flags2 & hostapi::kBoxAnchorCustom, 0u);
  EXPECT_EQ(box->record.runaround.kind, 1);
}

// 10240 comes after 711 and decides, with its custom flag.
TEST_F(StoryAnchors, A10240PlacementOverrides711AndMarksItCustom) {
  StoryDoc doc(kDocumentKinds[0]);
  FixtureData placed;
  placed.F64(0).F64(0).F64(0).F64(0).F64(12.5).I16(1);  // custom: the int16 at 40
  const int32_t story = AnchoredStory(doc, {{711, AnchorSettings(10, 40)}, {10240, placed}});
  const int32_t textBox = ReadOnPage(doc, story);
  const hostsim::HostBox* box = AnchoredIn(textBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->record.anchorPosition, hostapi::Fixed(12.5 * kU));
  EXPECT_NE(box->record.flags2 & hostapi::kBoxAnchorCustom, 0u);
}

// Before version 4, 711 says "the item's own top": the place is the top of the box made for it.
TEST_F(StoryAnchors, BeforeVersion4The711PlaceIsTheItemsOwnTop) {
  StoryDoc doc(kDocumentKinds[2]);  // version 3
  const int32_t story = AnchoredStory(doc, {{711, AnchorSettings(10, 40)}});
  ConversionContext* ctx = nullptr;
  const int32_t textBox = ReadOnPage(doc, story, &ctx, {0, 100 * kU});
  const hostsim::HostBox* box = AnchoredIn(textBox);
  ASSERT_NE(box, nullptr);
  // The frame's top: 5 pt, the page origin and the item origin (the host page's place, moved
  // down by the page height); the anchor adds the page origin once more.
  const double top = 5 * kU + 100 * kU + ctx->pageSize.height;
  EXPECT_EQ(box->record.anchorPosition, hostapi::Fixed(top + 100 * kU));
}

// A frame without content whose text runs on a path (45834 names the path object, whose 45876
// stands for the content list): a text box with the story's text.
TEST_F(StoryAnchors, TextOnAPathFillsTheFramesBoxFromThePathObject) {
  for (const DocumentKind& kind : kDocumentKinds) {
    SCOPED_TRACE(DocumentKindName(::testing::TestParamInfo<DocumentKind>(kind, 0)));
    StoryDoc doc(kind);
    const int32_t story = doc.stories.Add({{{Text(u"Along the curve\r")}}, {}, {}, {}, {}});
    const int32_t frame = doc.doc.NextUid();
    const int32_t thread = doc.stories.Thread(story, {frame});
    const int32_t content = doc.stories.FrameContent(frame, thread);
    const int32_t path = doc.doc.NextUid(), item = doc.doc.NextUid();
    doc.doc.model.Add(path, 45825).Attr(45876, FixtureData().I32(0).I32(0).UidList({content}));
    doc.doc.model.Add(item, 25089)
        .Attr(5675, FixtureData().I32(1).I32(3).I32(2).F64(0).F64(0).I32(2).F64(50).F64(-20).I32(2).F64(100).F64(0).I16(1))
        .Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(0).F64(0))
        .Attr(45834, FixtureData().I32(path).I32(0).I16(1).I16(1).I16(1).I16(0).I16(0));
    int16_t status = 0;
    ConversionContext& ctx = Convert(doc.doc.Bytes(), &status);
    ItemNode* node = ReadItemNode(&ctx, item);
    ASSERT_NE(node, nullptr);
    node->uid = item;
    const int32_t box = ConvertPageItem(&ctx, node, 0, nullptr, nullptr);
    FreeItemNodes(node);
    ASSERT_NE(box, 0) << "a box for the path's text";
    EXPECT_EQ(SavedStoryOf(box)["text"], "Along the curve");
    // The path's own text settings went to the box.
    const hostsim::HostBox* made = host_->host().boxes().BoxById(box);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record.contentKind, hostapi::kContentText);
  }
}

// Documents before version 4 whose text object has no block list (609) but has 48945 keep the
// text, character-run and inline list uids at 34, 38 and 42 of the story's 547.
class OldStoryLists : public StoryAnchors {
 protected:
  // The story, then its 547 rewritten: the usual places name an empty text object; the moved
  // places name the real lists.
  int32_t MovedStory(StoryDoc& doc, bool textHas609) {
    const int32_t story = doc.stories.Add(
        {{{Text(u"Moved text\r")}}, {}, {{{5, doc.noCharacterStyle, {DoubleValue(6915, 15)}}, {6, 0, {}}}}, {}, {}});
    const StoryLists real = ListsOf(doc, story);
    const int32_t decoy = doc.doc.NextUid();
    FixtureObject& d = doc.doc.model.Add(decoy, 564);
    d.Attr(48945, FixtureData().I32(0));
    if (textHas609) d.Attr(609, FixtureData().I16(0));
    for (FixtureObject& o : doc.doc.model.objects) {
      if (o.uid != story) continue;
      FixtureData data;
      data.I32(5).I16(1).I32(real.paragraphs).I32(3).I32(0).I32(decoy).I32(0);
      data.I32(0).I32(0);  // to byte 34
      data.I32(real.text).I32(real.characters).I32(real.inlines);
      o.attrs.at(0).data = data;
    }
    return story;
  }
};

TEST_F(OldStoryLists, AVersion3TextObjectWithout609Uses48945sLists) {
  StoryDoc doc(kDocumentKinds[2]);
  const nlohmann::json saved = ReadInto(doc, MovedStory(doc, false));
  EXPECT_EQ(saved["text"], "Moved text");
  ASSERT_GE(saved["characterRuns"].size(), 1u);
  EXPECT_EQ(saved["characterRuns"][0]["attributes"]["size"], 15.0) << "the runs came from byte 38";
}

TEST_F(OldStoryLists, WithABlockListOrFromVersion4TheListsStayWhereTheyAre) {
  {
    StoryDoc doc(kDocumentKinds[2]);
    EXPECT_EQ(ReadInto(doc, MovedStory(doc, true))["text"], "") << "version 3, the text object has 609";
  }
  {
    StoryDoc doc(kDocumentKinds[1]);  // version 4
    EXPECT_EQ(ReadInto(doc, MovedStory(doc, false))["text"], "");
  }
}

}  // namespace
}  // namespace vorn::test
