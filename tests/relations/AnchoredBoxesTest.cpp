// Boxes anchored in text: pasted at the story's markers through the clipboard, centred on their
// text box where the story has no marker for them; and the text an item keeps in itself.
#include "RelationsFixture.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Win/Prefs.h"

namespace vorn::test {
namespace {

class AnchoredBoxes : public RelationsTest {
 protected:
  // Text with the reader's anchored-item markers where the string has '#'.
  int32_t TextWithMarkers(const std::u16string& text) {
    const int32_t box = TextBox(10, 10, 300, 300);
    for (size_t i = 0; i < text.size(); ++i) {
      const int32_t at = int32_t(i);
      if (text[i] == u'#') {
        InsertSpecialCharacter(ctx, box, at, kTagAnchor);
      } else {
        EXPECT_EQ(InsertStoryText(box, at, 1, &text[i]), 0);
      }
    }
    return box;
  }
  std::u16string SavedText(int32_t box) {
    const hostsim::HostStory* s = host().stories().ForBox(box, false);
    return s != nullptr ? s->text.str() : u"";
  }
  hostsim::HostBox* HostBox(int32_t box) { return host().boxes().BoxById(box); }
  // Attribute 26129: a flag, a string, the matrix whose first value is the size factor, the text
  // 72 bytes after the matrix's start.
  static std::vector<uint8_t> SingleRunText(double sizeFactor, const std::u16string& text) {
    FixtureData data;
    data.I16(1).I16(0).Append(CountedString(u"x", false)).F64(sizeFactor);
    for (int i = 0; i < 8; ++i) data.F64(0);  // the rest of the 72 bytes
    data.Append(CountedString(text, false)).I32(0);
    return data.Encode(ByteOrder::kLittle);
  }
};

// Each box takes the next marker: the first box the first marker, the second the second.
TEST_F(AnchoredBoxes, BoxesGoToTheMarkersInTheirOrder) {
  const int32_t text = TextWithMarkers(u"a#b#c");
  const int32_t first = Box(400, 10, 420, 30), second = Box(400, 100, 450, 200);
  AddAnchoredBoxPair(ctx, text, first);
  AddAnchoredBoxPair(ctx, text, second);
  EXPECT_EQ(PasteAnchoredBoxes(ctx), 0);
  EXPECT_EQ(SavedText(text), u"a\ufffcb\ufffcc");
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(text, &story, nullptr, nullptr, nullptr), 0);
  const int32_t at1 = XTAnchoredBoxAt(story, 1, text), at3 = XTAnchoredBoxAt(story, 3, text);
  ASSERT_NE(at1, 0);
  ASSERT_NE(at3, 0);
  // The copies stand in the text; the originals are gone.
  EXPECT_EQ(XTBoxExists(first), 0);
  EXPECT_EQ(XTBoxExists(second), 0);
  hostapi::Fixed b1[4], b3[4];
  ASSERT_EQ(XTGetBoxBounds(at1, b1, 0, 0), 0);
  ASSERT_EQ(XTGetBoxBounds(at3, b3, 0, 0), 0);
  EXPECT_EQ(b1[3] - b1[1], 20 * kPoint);
  EXPECT_EQ(b3[3] - b3[1], 100 * kPoint);
  // The entries are used up.
  const auto* entries = static_cast<const AnchoredItemEntry*>(LockMemHandle(ctx->recordArrays.anchoredItems));
  EXPECT_EQ(entries[0].textBox, 0);
  EXPECT_EQ(entries[1].anchoredBox, 0);
  UnlockMemHandle(ctx->recordArrays.anchoredItems);
  // The saved document shows where each stands.
  int32_t found = 0;
  const nlohmann::json boxes = SavedBoxes();
  for (const auto& b : boxes)
    if (b.contains("anchoredIn")) {
      EXPECT_EQ(b["anchoredIn"]["position"], found == 0 ? 1 : 3);
      ++found;
    }
  EXPECT_EQ(found, 2);
}

// Without a marker left, the box is centred on its text box, across and up or down.
TEST_F(AnchoredBoxes, WithoutAMarkerTheBoxIsCentredOnItsTextBox) {
  const int32_t text = TextWithMarkers(u"plain");
  const int32_t box = Box(400, 10, 420, 30);
  AddAnchoredBoxPair(ctx, text, box);
  PasteAnchoredBoxes(ctx);
  EXPECT_EQ(SavedText(text), u"plain");
  hostapi::Fixed b[4];
  ASSERT_EQ(XTGetBoxBounds(box, b, 0, 0), 0);
  EXPECT_EQ(b[1] + b[3], 10 * kPoint + 300 * kPoint);  // centre of the text box across
  EXPECT_EQ(b[0] + b[2], 10 * kPoint + 300 * kPoint);  // and up or down
  EXPECT_EQ(b[2] - b[0], 20 * kPoint);
  EXPECT_EQ(HostBox(box)->record.runaround.kind, 1);
}

TEST_F(AnchoredBoxes, EntriesWithoutATextBoxAreSkipped) {
  const int32_t box = Box(400, 10, 420, 30), picture = Box(10, 10, 50, 50, hostapi::kContentPicture);
  AddAnchoredBoxPair(ctx, 0, box);
  AddAnchoredBoxPair(ctx, picture, box);
  AddAnchoredBoxPair(ctx, 424242, box);
  PasteAnchoredBoxes(ctx);
  hostapi::Fixed b[4];
  ASSERT_EQ(XTGetBoxBounds(box, b, 0, 0), 0);
  EXPECT_EQ(b[1], 10 * kPoint);
}

// The copy goes to the text box's insertion point; the host's mode and the page shown come back.
TEST_F(AnchoredBoxes, CopyAndPasteIntoTextAtTheInsertionPoint) {
  const int32_t text = TextWithMarkers(u"abcd");
  const int32_t box = Box(400, 10, 420, 30);
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(text, &story, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(XTSetTextSelection(story, 2, 2, 0), 0);
  ASSERT_EQ(XTSetHostMode(1), 0);
  CopyPasteBoxIntoText(ctx, box, text);
  EXPECT_EQ(SavedText(text), u"ab\ufffccd");
  const int32_t copy = XTAnchoredBoxAt(story, 2, text);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, box);
  EXPECT_EQ(XTBoxExists(box), 1);  // the original stays until its caller deletes it
  int32_t mode = 0;
  ASSERT_EQ(XTGetHostMode(&mode), 0);
  EXPECT_EQ(mode, 1);
  hostapi::HostBoxLocation where{};
  ASSERT_TRUE(GetBoxLocation(copy, &where));
  EXPECT_EQ(where.place, hostapi::kPlaceInText);
}

// The target is 101 units wide and the box 50, both from the same left edge: the box moves by 25
// units across. Up or down it goes as well, its centre onto the target's: the target is 200 pt
// and 51 units high from 100 pt (half of it cut to 100 pt and 25 units), the box 10 pt from 10 pt.
TEST_F(AnchoredBoxes, CentringPutsTheBoxsCentreOnTheTargetsCentre) {
  const int32_t target = Box(0, 0, 100, 100), box = Box(40, 0, 60, 100);
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, target, 0, &r), 0);
  r->bounds[0] = 100 * kPoint, r->bounds[1] = 100 * kPoint, r->bounds[2] = 300 * kPoint + 51;
  r->bounds[3] = 100 * kPoint + 101;
  ASSERT_EQ(XTPutBoxRecord(r, target, 0, 0), 0);
  r->bounds[0] = 10 * kPoint, r->bounds[2] = 20 * kPoint, r->bounds[3] = 100 * kPoint + 50;
  ASSERT_EQ(XTPutBoxRecord(r, box, 0, 0), 0);
  XTDisposeBoxRecord(r, 1);
  CentreBoxOnBox(box, target);
  hostapi::Fixed b[4];
  ASSERT_EQ(XTGetBoxBounds(box, b, 0, 0), 0);
  EXPECT_EQ(b[1], 100 * kPoint + 25);
  EXPECT_EQ(b[3], 100 * kPoint + 75);
  EXPECT_EQ(b[0], 195 * kPoint + 25);
  EXPECT_EQ(b[2], 205 * kPoint + 25);
  EXPECT_EQ(HostBox(box)->record.runaround.kind, 1);
}

TEST_F(AnchoredBoxes, AnItemsOwnTextFillsItsBoxWhichGrowsAroundIt) {
  const int32_t box = TextBox(100, 10, 110, 200);  // 10 pt high
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
  r->backgroundColor = 5;
  r->flags1 &= ~hostapi::kBoxNoBackground;
  ASSERT_EQ(XTPutBoxRecord(r, box, 0, 0), 0);
  XTDisposeBoxRecord(r, 1);
  const std::vector<uint8_t> bytes = SingleRunText(12, u"Label");
  AttrRecord attr{1, 26129, int32_t(bytes.size()), const_cast<uint8_t*>(bytes.data()), nullptr};
  const ItemScale scale{2, 1.5};
  ctx->textScale.frameScale = 65536;
  FillSingleRunTextBox(ctx, box, &attr, &scale);
  EXPECT_EQ(SavedText(box), u"Label");
  const hostapi::HostBoxRecord& grown = HostBox(box)->record;
  // 12 x 1.5 = 18 pt of text and 3 pt: 11 pt more, 5.5 pt on either edge.
  EXPECT_EQ(grown.bounds[0], 100 * kPoint - 11 * kPoint / 2);
  EXPECT_EQ(grown.bounds[2], 110 * kPoint + 11 * kPoint / 2);
  EXPECT_NE(grown.flags1 & hostapi::kBoxNoBackground, 0u);
  const hostsim::HostStory* s = host().stories().ForBox(box, false);
  ASSERT_NE(s, nullptr);
  const hostapi::HostCharRecord& c = s->charFormats[s->charFormat[0]].record;
  EXPECT_EQ(c.size, 18 * kPoint);
  EXPECT_EQ(c.scale, 2 * kPoint);
  EXPECT_EQ(c.colorIndex, 5);
  // "Empty Box" leaves the box as it is.
  const int32_t other = TextBox(200, 10, 210, 200);
  const ConversionOptionsRecord saved = ConversionOptions;
  ConversionOptions.textHandling = kTextEmptyBox;
  FillSingleRunTextBox(ctx, other, &attr, &scale);
  ConversionOptions = saved;
  EXPECT_EQ(SavedText(other), u"");
}

// A 1 pt high item with 30 pt of text: the box grows by half of the 32 pt it lacks at either
// edge, to the text's size and 3 pt, and the text fits it.
TEST_F(AnchoredBoxes, AThinItemGrowsEvenlyToHoldItsLargeText) {
  const int32_t box = TextBox(100, 10, 101, 200);
  const std::vector<uint8_t> bytes = SingleRunText(30, u"Big");
  AttrRecord attr{1, 26129, int32_t(bytes.size()), const_cast<uint8_t*>(bytes.data()), nullptr};
  const ItemScale scale{1, 1};
  ctx->textScale.frameScale = 65536;
  FillSingleRunTextBox(ctx, box, &attr, &scale);
  const hostapi::HostBoxRecord& grown = HostBox(box)->record;
  EXPECT_EQ(grown.bounds[0], 84 * kPoint);
  EXPECT_EQ(grown.bounds[2], 117 * kPoint);
  const nlohmann::json stories = Saved()["stories"];
  ASSERT_EQ(stories.size(), 1u);
  EXPECT_EQ(stories[0]["text"], "Big");
  EXPECT_EQ(stories[0]["overflow"], false) << "the whole text shows";
}

// After the pastes at the markers the story's insertion point is back at its start, not after
// the last box pasted: the text work that follows starts at 0.
TEST_F(AnchoredBoxes, AfterAPasteAtAMarkerTheInsertionPointIsBackAtTheStart) {
  const int32_t text = TextWithMarkers(u"ab#cd#");
  const int32_t first = Box(400, 10, 420, 30), second = Box(400, 100, 450, 200);
  AddAnchoredBoxPair(ctx, text, first);
  AddAnchoredBoxPair(ctx, text, second);
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(text, &story, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(XTSetTextSelection(story, 4, 5, 0), 0);  // somewhere else before the paste
  PasteAnchoredBoxes(ctx);
  const hostsim::HostStory* s = host().stories().ForBox(text, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->text, u"ab\ufffccd\ufffc");
  EXPECT_EQ(s->selectionStart, 0);
  EXPECT_EQ(s->selectionEnd, 0);
  EXPECT_NE(XTAnchoredBoxAt(story, 2, text), 0);
  EXPECT_NE(XTAnchoredBoxAt(story, 5, text), 0);
  EXPECT_EQ(XTBoxExists(first), 0);
  EXPECT_EQ(XTBoxExists(second), 0);
}

}  // namespace
}  // namespace vorn::test
