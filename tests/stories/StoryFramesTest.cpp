// From text frames to stories: chain records, the story read once into its chain's first box,
// or into the next box when the first frame made none, whatever order the frames come in; items
// anchored in the text converted with their anchor, their marker kept for the box.
#include <gtest/gtest.h>

#include <limits>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

class StoryFrames : public StoryTest {
 protected:
  // A story "Chained" shown by frames of the given number.
  struct Chain {
    int32_t story = 0;
    std::vector<int32_t> items;  // item uids, in chain order
  };

  Chain AddChain(StoryDoc& doc, int32_t frames) {
    Chain c;
    c.story = doc.stories.Add({{{Text(u"Chained\r")}}, {}, {}, {}, {}});
    std::vector<int32_t> frameUids;
    for (int32_t i = 0; i < frames; ++i) frameUids.push_back(doc.doc.NextUid());
    const int32_t thread = doc.stories.Thread(c.story, frameUids);
    for (int32_t f : frameUids) {
      const int32_t content = doc.stories.FrameContent(f, thread);
      const int32_t item = doc.doc.NextUid();
      doc.doc.model.Add(item, 25089).Attr(347, FixtureData().I32(0).I32(0).UidList({content}));
      c.items.push_back(item);
    }
    return c;
  }

  ConversionContext& Read(StoryDoc& doc) {
    int16_t status = 0;
    return Convert(doc.doc.Bytes(), &status);
  }

  // The frame of an item meets its box (0: none).
  void Meet(ConversionContext& ctx, int32_t item, int32_t box) {
    ItemNode* node = ReadItemNode(&ctx, item);
    node->uid = item;
    ReadFrameStory(&ctx, node, box, 0);
    FreeItemNodes(node);
  }

  int32_t NewBox() { return NewTextBox(host_->host()); }

  std::vector<ThreadRecord> Threads(ConversionContext& ctx) {
    std::vector<ThreadRecord> out;
    const int32_t n = MemHandleCount(ctx.recordArrays.threads);
    auto* t = n > 0 ? static_cast<ThreadRecord*>(LockMemHandle(ctx.recordArrays.threads)) : nullptr;
    if (t != nullptr) out.assign(t, t + n);
    UnlockMemHandle(ctx.recordArrays.threads);
    return out;
  }
};

TEST_F(StoryFrames, AChainOfThreeFramesIsReadOnceIntoItsFirstBox) {
  StoryDoc doc(kDocumentKinds[0]);
  const Chain c = AddChain(doc, 3);
  ConversionContext& ctx = Read(doc);
  const int32_t a = NewBox(), b = NewBox(), last = NewBox();
  Meet(ctx, c.items[1], b);  // frames come in any order
  Meet(ctx, c.items[0], a);
  Meet(ctx, c.items[2], last);
  Meet(ctx, c.items[0], a);  // met again: read once
  EXPECT_EQ(SavedStoryOf(a)["text"], "Chained");
  EXPECT_EQ(SavedStoryOf(b)["text"], "");
  const std::vector<ThreadRecord> threads = Threads(ctx);
  ASSERT_EQ(threads.size(), 4u);
  EXPECT_EQ(threads[0].box, b);
  EXPECT_EQ(threads[0].frameList, 0);
  EXPECT_EQ(threads[1].box, a);
  EXPECT_EQ(threads[1].previousFrameUid, 0);
  ASSERT_EQ(MemHandleCount(threads[1].frameList), 3);
  EXPECT_EQ(threads[2].box, last);
  EXPECT_NE(threads[2].previousFrameUid, 0);
}

// A frame of two columns is two frame objects of the chain's list, one after the other: its record
// counts them, and the frame after it names the second as its previous frame.
TEST_F(StoryFrames, AFrameOfTwoColumnsTakesTwoPlacesOfTheChain) {
  StoryDoc doc(kDocumentKinds[0]);
  const int32_t story = doc.stories.Add({{{Text(u"Columns\r")}}, {}, {}, {}, {}});
  const int32_t a = doc.doc.NextUid(), b1 = doc.doc.NextUid(), b2 = doc.doc.NextUid(), c = doc.doc.NextUid();
  const int32_t thread = doc.stories.Thread(story, {a, b1, b2, c});
  const auto item = [&](std::vector<int32_t> frames) {
    const int32_t content = doc.doc.NextUid();
    doc.doc.model.Add(content, 611).Attr(347, FixtureData().I32(0).I32(0).UidList(frames));
    for (int32_t f : frames) doc.doc.model.Add(f, kTextFrameObjectClass).Attr(544, FixtureData().I32(thread));
    const int32_t uid = doc.doc.NextUid();
    doc.doc.model.Add(uid, 25089).Attr(347, FixtureData().I32(0).I32(0).UidList({content}));
    return uid;
  };
  const int32_t first = item({a}), second = item({b1, b2}), third = item({c});
  ConversionContext& ctx = Read(doc);
  const int32_t boxA = NewBox(), boxB = NewBox(), boxC = NewBox();
  Meet(ctx, third, boxC);
  Meet(ctx, second, boxB);
  Meet(ctx, first, boxA);
  EXPECT_EQ(SavedStoryOf(boxA)["text"], "Columns");
  const std::vector<ThreadRecord> threads = Threads(ctx);
  ASSERT_EQ(threads.size(), 3u);
  EXPECT_EQ(threads[0].previousFrameUid, b2);
  EXPECT_EQ(threads[0].columns, 1);
  EXPECT_EQ(threads[1].previousFrameUid, a);
  EXPECT_EQ(threads[1].columns, 2);
  EXPECT_EQ(threads[2].previousFrameUid, 0);
  EXPECT_EQ(MemHandleCount(threads[2].frameList), 4);
}

TEST_F(StoryFrames, AStoryInOneFrameHasNoChainRecord) {
  StoryDoc doc(kDocumentKinds[2]);
  const Chain c = AddChain(doc, 1);
  ConversionContext& ctx = Read(doc);
  const int32_t box = NewBox();
  Meet(ctx, c.items[0], box);
  EXPECT_EQ(SavedStoryOf(box)["text"], "Chained");
  EXPECT_EQ(ctx.recordArrays.threads, 0);
}

TEST_F(StoryFrames, WhenTheFirstFrameMadeNoBoxTheNextBoxTakesTheStory) {
  for (bool firstMetFirst : {true, false}) {
    StoryDoc doc(kDocumentKinds[1]);
    const Chain c = AddChain(doc, 3);
    ConversionContext& ctx = Read(doc);
    const int32_t b = NewBox(), last = NewBox();
    if (firstMetFirst) Meet(ctx, c.items[0], 0);
    Meet(ctx, c.items[2], last);
    Meet(ctx, c.items[1], b);
    if (!firstMetFirst) Meet(ctx, c.items[0], 0);
    const int32_t expected = firstMetFirst ? last : b;  // the first box met after the first frame
    EXPECT_EQ(SavedStoryOf(expected)["text"], "Chained") << firstMetFirst;
    EXPECT_EQ(SavedStoryOf(expected == b ? last : b)["text"], "") << firstMetFirst;
  }
}

// Records the boxes the walk installs, each a box of the stand-in host.
class AnchorSink : public ItemWalkSink {
 public:
  explicit AnchorSink(hostsim::Host& host) : host_(host), previous_(SetItemWalkSink(this)) {}
  ~AnchorSink() override { SetItemWalkSink(previous_); }
  int32_t InstallBox(ConversionContext*, const ItemNode&, BoxRecord* box) override {
    box->hostBoxId = NewTextBox(host_);
    if (box->anchor.uid != 0) anchors.push_back(box->anchor);
    return 0;
  }
  std::vector<BoxAnchor> anchors;

 private:
  hostsim::Host& host_;
  ItemWalkSink* previous_;
};

TEST_F(StoryFrames, AnchoredItemsAreConvertedWithTheirAnchorAndKeepTheirMarker) {
  // The vertical position (points) as 16.16, saturated: a damaged value is never undefined.
  const std::pair<double, int32_t> cases[] = {{12.5, 819200},
                                              {-81952.0, INT32_MIN},
                                              {1e12, INT32_MAX},
                                              {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& [points, position] : cases) {
    SCOPED_TRACE(points);
    StoryDoc doc(kDocumentKinds[0]);
    const int32_t item = doc.doc.NextUid();
    doc.doc.model.Add(item, 25089)
        .Attr(347, FixtureData().I32(0).I32(0).UidList({}))
        .Attr(340, FixtureData().F64(0).F64(0).F64(40).F64(20));
    const int32_t anchored = doc.doc.NextUid();
    FixtureData placed;
    placed.F64(0).F64(0).F64(0).F64(0).F64(points).I16(0);
    doc.doc.model.Add(anchored, 610).Attr(10240, placed).Attr(712, FixtureData().I32(0).I32(0).UidList({item}));
    const int32_t story = doc.stories.Add({{{{{Bytes(u"ab"), Wide(u"\xfffc"), Bytes(u"c\r")}}}},
                                           {},
                                           {},
                                           {{{3, kInlineAnchoredItem, anchored}, {2}}},
                                           {}});
    AnchorSink sink(host_->host());
    const nlohmann::json saved = ReadInto(doc, story);
    ASSERT_EQ(sink.anchors.size(), 1u);
    EXPECT_EQ(sink.anchors[0].uid, anchored);
    EXPECT_EQ(sink.anchors[0].position, position);
    EXPECT_EQ(sink.anchors[0].customPosition, 0);
    EXPECT_EQ(Units(saved["text"]),
              u"ab\xfffc"
              u"c");
    ASSERT_EQ(saved["specialCharacters"].size(), 1u);
    EXPECT_EQ(saved["specialCharacters"][0]["position"], 2);
    EXPECT_EQ(saved["specialCharacters"][0]["tag"], "AM..");
  }
}

// A table cell's text, on its way to the cell: the marker of an item anchored in it stays, and the
// item's entry names the cell's box, whose text takes the item once the text is there. A marker
// without an item goes.
TEST_F(StoryFrames, InATableCellsTextAnAnchoredItemsMarkerStaysAndItsEntryNamesTheCell) {
  for (const bool recorded : {true, false}) {
    StoryDoc doc(kDocumentKinds[0]);
    const int32_t story =
        doc.stories.Add({{{{{Bytes(u"ab"), Wide(u"\xfffc"), Bytes(u"c\r")}}}}, {}, {}, {}, {}});
    ConversionContext* ctx = nullptr;
    int32_t box = 0;
    ReadInto(doc, story, &ctx, &box);
    const int32_t cell = NewTextBox(host_->host()), anchored = NewTextBox(host_->host());
    if (recorded) AppendStoryElement(&ctx->recordArrays.anchoredItems, AnchoredItemEntry{box, anchored, 2});
    ctx->currentTextBox = box;
    int32_t end = 4;
    ProcessStoryMarkers(ctx, 0, &end, cell);
    EXPECT_EQ(Units(SavedStoryOf(box)["text"]), recorded ? u"ab\xfffc" u"c" : u"abc") << recorded;
    EXPECT_EQ(end, recorded ? 4 : 3) << recorded;
    if (!recorded) continue;
    auto* entry = static_cast<AnchoredItemEntry*>(LockMemHandle(ctx->recordArrays.anchoredItems));
    EXPECT_EQ(entry->textBox, cell);
    EXPECT_EQ(entry->anchoredBox, anchored);
    UnlockMemHandle(ctx->recordArrays.anchoredItems);
  }
}

}  // namespace
}  // namespace vorn::test
