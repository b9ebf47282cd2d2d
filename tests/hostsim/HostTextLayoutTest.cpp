// The stand-in host's text layout: stories set through their boxes by the composer (the host's
// new line, insets and columns from the box record), line records and overflow, recomposition
// only when the plug-in asks and only from the changed box on, and the answers to bad ids of the
// functions around fitting text boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostsim/LayoutHost.h"
#include "hostsim/TextLayout.h"
#include "platform/Gdi.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;
using hostapi::HostHandle;

class HostTextLayout : public LayoutHost {
 protected:
  void SetUp() override { MakeDocument(false); }

  int32_t StoryOf(int32_t box) {
    int32_t story = 0;
    XTGetBoxText(box, &story, nullptr, nullptr, nullptr);
    return story;
  }
  void Recompose(int32_t box) {
    int32_t story = 0, length = 0;
    XTGetBoxText(box, &story, nullptr, nullptr, &length);
    ASSERT_EQ(XTMarkTextChanged(story, 0, length, 0, 2), 0);
    ASSERT_EQ(XTRecomposeChanged(1), 0);
  }
  // The box's line records as the plug-in reads them.
  std::vector<uint8_t> Records(int32_t box) {
    const int32_t zero = 0;
    HostHandle h = 0;
    EXPECT_EQ(XTGetLineRecords(&box, &zero, 0, 0, &h), 0);
    std::vector<uint8_t> out = host->boxes().HandleFor(h)->bytes;
    XTDisposeHandle(h);
    return out;
  }
  static int32_t Int32At(const std::vector<uint8_t>& r, size_t record, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, r.data() + record * 76 + offset, 4);
    return v;
  }
  static uint16_t FlagsAt(const std::vector<uint8_t>& r, size_t record) {
    uint16_t v = 0;
    std::memcpy(&v, r.data() + record * 76 + 4, 2);
    return v;
  }
  void Resize(int32_t box, double bottom, double right) {
    hostapi::HostBoxRecord* r = nullptr;
    ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
    r->bounds[2] = hostapi::Fixed(bottom * kPt);
    r->bounds[3] = hostapi::Fixed(right * kPt);
    int32_t second = 0;
    ASSERT_EQ(XTSetXTBox(r, box, 0, &second), 0);
    XTDisposeBoxRecord(r, 1);
  }
  const hostsim::StoryComposer* Composer(int32_t box) { return host->textLayout().ComposerOf(StoryOf(box)); }
  hostsim::StoryContent Content(int32_t box) {
    return hostsim::StoryContentOf(host.host(), *host->stories().ById(StoryOf(box)));
  }
};

TEST_F(HostTextLayout, TheHostsNewLineBreaksTheLineWithinItsParagraph) {
  const int32_t box = TextBox(100, 100, 300, 400, u"first\x07second\rthird");
  Recompose(box);
  const std::vector<uint8_t> r = Records(box);
  ASSERT_EQ(r.size(), 4u * 76);  // three lines and the end record
  EXPECT_TRUE(FlagsAt(r, 0) & hostsim::kLineForcedBreak);
  EXPECT_FALSE(FlagsAt(r, 1) & hostsim::kLineParagraphStart);  // same paragraph
  EXPECT_TRUE(FlagsAt(r, 2) & hostsim::kLineParagraphStart);
  EXPECT_EQ(Int32At(r, 3, 36), 18);  // where the box's text ends
}

TEST_F(HostTextLayout, InsetsColumnsAndGutterComeFromTheBoxRecord) {
  const int32_t box = TextBox(100, 100, 130, 400, u"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn");
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
  r->columns = 2;
  r->gutter = 20 * kPt;
  r->insets[1] = 10 * kPt;
  int32_t second = 0;
  ASSERT_EQ(XTSetXTBox(r, box, 0, &second), 0);
  XTDisposeBoxRecord(r, 1);
  Recompose(box);
  const hostsim::StoryComposer* c = Composer(box);
  ASSERT_NE(c, nullptr);
  ASSERT_FALSE(c->Lines().empty());
  const hostsim::ComposedLine& first = c->Lines().front();
  EXPECT_EQ(first.left, 10);                              // the left inset
  EXPECT_NEAR(first.width, (300 - 10 - 20) / 2.0, 1e-9);  // two columns with the gutter between
  EXPECT_EQ(c->frames().front().columns, 2);
}

TEST_F(HostTextLayout, OverflowIsInTheRecordsAndTheSavedStory) {
  const int32_t box =
      TextBox(100, 100, 112, 200, u"A text much longer than what one small box can hold at all.");
  const int32_t roomy = TextBox(300, 100, 500, 500, u"Fits.");
  Recompose(box);
  const std::vector<uint8_t> r = Records(box);
  EXPECT_EQ(Int32At(r, r.size() / 76 - 1, 36), hostsim::kTextOverflowMarker);
  const nlohmann::json stories = Saved()["stories"];
  ASSERT_EQ(stories.size(), 2u);
  EXPECT_EQ(stories[0]["overflow"], true);
  EXPECT_EQ(stories[1]["overflow"], false);
  (void)roomy;
}

TEST_F(HostTextLayout, TextIsSetAgainOnlyWhenThePluginAsksAndFromTheChangedBoxOn) {
  const int32_t first =
      TextBox(100, 100, 130, 300, u"one two three four five six seven eight nine ten eleven twelve");
  const int32_t second = TextBox(200, 100, 230, 300, u"");
  const int32_t third = TextBox(300, 100, 330, 300, u"");
  ASSERT_EQ(host->stories().LinkBoxes(first, second), 0);
  ASSERT_EQ(host->stories().LinkBoxes(second, third), 0);
  EXPECT_NE(host->stories().LinkBoxes(first, third), 0);  // already in the chain
  Recompose(first);
  const std::vector<uint8_t> before = Records(third);
  const int64_t framesBefore = Composer(first)->stats().framesComposed;
  Resize(third, 400, 300);
  EXPECT_EQ(Records(third), before);  // nothing recomposed yet
  Recompose(third);
  EXPECT_EQ(Composer(first)->stats().framesComposed, framesBefore + 1);  // the third box alone
  Resize(first, 300, 300);
  Recompose(first);
  EXPECT_EQ(Composer(first)->stats().preparations, 1);  // the text was measured once
}

// Every face of a family the system lacks is a font of its own, found by its family and style,
// and composed with its own style.
TEST_F(HostTextLayout, MissingFacesKeepTheirStyles) {
  hostsim::FontTable& fonts = host->fonts();
  ASSERT_TRUE(fonts.AddMissing(-2, "Gill Sans", "Light"));
  ASSERT_TRUE(fonts.AddMissing(-3, "Gill Sans", "Bold"));
  EXPECT_EQ(fonts.IdForName("Gill Sans Light"), int16_t(-2));
  EXPECT_EQ(fonts.IdForName("gill sans bold"), int16_t(-3));
  EXPECT_EQ(fonts.IdForName("Gill Sans"), int16_t(-2)) << "the family: its first face";
  EXPECT_FALSE(fonts.IdForName("Gill Sans Italic"));
  const int32_t box = TextBox(100, 100, 300, 400, u"light bold");
  const int32_t story = StoryOf(box);
  ASSERT_EQ(XTSetTextSelection(story, 0, 5, 0), 0);
  ASSERT_EQ(XTSetCharAttribute(story, hostapi::kAttrFont, -2), 0);
  ASSERT_EQ(XTSetTextSelection(story, 6, 10, 0), 0);
  ASSERT_EQ(XTSetCharAttribute(story, hostapi::kAttrFont, -3), 0);
  const hostsim::StoryContent c = Content(box);
  ASSERT_EQ(c.charRuns.size(), 3u);
  EXPECT_EQ(c.charRuns[0].family, "Gill Sans");
  EXPECT_EQ(c.charRuns[0].style, "Light");
  EXPECT_EQ(c.charRuns[2].style, "Bold");
  const nlohmann::json runs = Saved()["stories"][0]["characterRuns"];
  EXPECT_EQ(runs[0]["attributes"]["font"]["style"], "Light");
  EXPECT_EQ(runs[2]["attributes"]["font"]["style"], "Bold");
}

// Fonts are found by id without copying the system's list (the composer looks up the font of
// every run each time it sets a story): system ids by their place in the list, missing fonts by
// an index.
TEST_F(HostTextLayout, FontLookUpsDoNotCopyTheSystemsFontList) {
  hostsim::FontTable& fonts = host->fonts();
  ASSERT_TRUE(fonts.AddMissing(-2, "Gill Sans", "Light"));
  ASSERT_TRUE(fonts.AddMissing(-7, "Gill Sans", "Bold"));
  const std::vector<platform::InstalledFont> system = platform::InstalledFonts();
  ASSERT_GE(system.size(), 2u);
  const int32_t box = TextBox(100, 100, 300, 400, u"light bold");
  const int32_t story = StoryOf(box);
  ASSERT_EQ(XTSetTextSelection(story, 0, 5, 0), 0);
  ASSERT_EQ(XTSetCharAttribute(story, hostapi::kAttrFont, -2), 0);
  ASSERT_EQ(XTSetTextSelection(story, 6, 10, 0), 0);
  ASSERT_EQ(XTSetCharAttribute(story, hostapi::kAttrFont, hostapi::kFirstSystemFontId + 1), 0);

  const uint64_t copies = platform::InstalledFontListCopies();
  for (int i = 0; i < 50; ++i) Recompose(box);
  const hostsim::StoryContent c = Content(box);
  const std::optional<hostsim::HostFont> first = fonts.FontById(hostapi::kFirstSystemFontId);
  const std::optional<hostsim::HostFont> second = fonts.FontById(hostapi::kFirstSystemFontId + 1);
  const std::optional<hostsim::HostFont> last =
      fonts.FontById(int16_t(hostapi::kFirstSystemFontId + system.size() - 1));
  const std::optional<hostsim::HostFont> bold = fonts.FontById(-7);
  EXPECT_EQ(platform::InstalledFontListCopies(), copies);

  ASSERT_EQ(c.charRuns.size(), 3u);
  EXPECT_EQ(c.charRuns[0].style, "Light");
  EXPECT_EQ(c.charRuns[2].family, system[1].family);
  ASSERT_TRUE(first && second && last && bold);
  EXPECT_EQ(first->fullName, system[0].fullName);
  EXPECT_EQ(second->style, system[1].style);
  EXPECT_EQ(last->fullName, system.back().fullName);
  EXPECT_FALSE(last->missing);
  EXPECT_EQ(bold->fullName, "Gill Sans Bold");
  EXPECT_TRUE(bold->missing);
  EXPECT_FALSE(fonts.FontById(int16_t(hostapi::kFirstSystemFontId + system.size())));
  EXPECT_FALSE(fonts.FontById(hostapi::kFirstSystemFontId - 1));
  EXPECT_FALSE(fonts.FontById(-3));
}

// The paragraph's hyphenation set and language reach the composer: every set but 0 hyphenates.
TEST_F(HostTextLayout, ParagraphsHyphenateByTheirSetAndLanguage) {
  const int32_t box = TextBox(100, 100, 300, 400, u"one\rtwo");
  const int32_t story = StoryOf(box);
  hostsim::StoryContent c = Content(box);
  ASSERT_EQ(c.paraRuns.size(), 1u);
  EXPECT_TRUE(c.paraRuns[0].hyphenate) << "the host's default set";
  ASSERT_EQ(XTSetParaAttribute(story, 4, 7, 17, 0, 0), 0);
  ASSERT_EQ(XTSetParaAttribute(story, 0, 3, 25, 3, 0), 0);
  c = Content(box);
  ASSERT_EQ(c.paraRuns.size(), 2u);
  EXPECT_TRUE(c.paraRuns[0].hyphenate);
  EXPECT_EQ(c.paraRuns[0].language, 3);
  EXPECT_FALSE(c.paraRuns[1].hyphenate);
  EXPECT_EQ(c.paraRuns[1].language, 0);
}

// A justified paragraph narrows its word spaces down to 80 % of their width where that lets a
// line hold more, with every hyphenation set (the plug-in's, the host's default, none).
TEST_F(HostTextLayout, JustifiedParagraphsNarrowTheirWordSpacesDownToTheHostsMinimum) {
  const int32_t box = TextBox(100, 100, 300, 400, u"Words and spaces\r");
  const int32_t story = StoryOf(box);
  ASSERT_EQ(XTSetParaAttribute(story, 0, 17, 18, hostapi::kAlignJustified, 0), 0);
  Recompose(box);
  ASSERT_EQ(Composer(box)->Lines().size(), 2u);  // the paragraph and the empty line after it
  const hostsim::ComposedLine natural = Composer(box)->Lines()[0];  // in a box 300 pt wide
  ASSERT_EQ(natural.spaces, 2);
  for (int32_t set : {2, 1, 0}) {
    SCOPED_TRACE(set);
    ASSERT_EQ(XTSetParaAttribute(story, 0, 17, 17, set, 0), 0);
    Resize(box, 300, 400 - (natural.width - natural.naturalWidth) - 0.19 * natural.spaceWidth);
    Recompose(box);
    ASSERT_EQ(Composer(box)->Lines().size(), 2u);
    EXPECT_TRUE(Composer(box)->Lines()[0].flags & hostsim::kLineJustified);
    Resize(box, 300, 400 - (natural.width - natural.naturalWidth) - 0.21 * natural.spaceWidth);
    Recompose(box);
    EXPECT_EQ(Composer(box)->Lines().size(), 3u);
  }
}

// A box anchored in the text takes its room on its line: as wide as it is, its height standing
// on the baseline; a change of its size sets the text again.
TEST_F(HostTextLayout, AnchoredBoxesTakeTheirRoomOnTheirLine) {
  const int32_t text = TextBox(100, 100, 400, 400, u"abcd");
  const int32_t anchored = PasteInto(Install(500, 10, 530, 50), text, 2);
  ASSERT_NE(anchored, 0);
  Recompose(text);
  const hostsim::StoryComposer* c = Composer(text);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->content().inlineObjects.size(), 1u);
  EXPECT_EQ(c->content().inlineObjects[0].position, 2);
  EXPECT_DOUBLE_EQ(c->content().inlineObjects[0].width, 40);
  ASSERT_EQ(c->Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(c->Lines()[0].ascent, 30);
  const double narrow = c->Lines()[0].naturalWidth;
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, anchored, 0, &r), 0);
  r->bounds[2] = r->bounds[0] + 100 * kPt;  // 100 pt high and wide
  r->bounds[3] = r->bounds[1] + 100 * kPt;
  int32_t second = 0;
  ASSERT_EQ(XTSetXTBox(r, anchored, 0, &second), 0);
  XTDisposeBoxRecord(r, 1);
  Recompose(text);
  ASSERT_EQ(c->Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(c->Lines()[0].ascent, 100);
  EXPECT_NEAR(c->Lines()[0].naturalWidth - narrow, 60, 1e-9);
}

// A box the plug-in marks custom-anchored stands off the line: its line is set as without it.
TEST_F(HostTextLayout, ACustomAnchoredBoxTakesNoRoomOnItsLine) {
  const int32_t text = TextBox(100, 100, 400, 400, u"abcd");
  Recompose(text);
  const double alone = Composer(text)->Lines()[0].naturalWidth;
  const int32_t anchored = PasteInto(Install(500, 10, 530, 50), text, 2);
  ASSERT_NE(anchored, 0);
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, anchored, 0, &r), 0);
  r->flags2 |= hostapi::kBoxAnchorCustom;
  int32_t second = 0;
  ASSERT_EQ(XTSetXTBox(r, anchored, 0, &second), 0);
  XTDisposeBoxRecord(r, 1);
  Recompose(text);
  const hostsim::StoryComposer* c = Composer(text);
  ASSERT_EQ(c->content().inlineObjects.size(), 1u);
  EXPECT_TRUE(c->content().inlineObjects[0].ownPosition);
  ASSERT_EQ(c->Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(c->Lines()[0].naturalWidth, alone);
  EXPECT_LT(c->Lines()[0].ascent, 30) << "the box's height does not stand on the baseline";
}

// The story's text is read again only after it changed: recomposing after a box changed size
// reads nothing.
TEST_F(HostTextLayout, TheTextIsReadAgainOnlyAfterItChanged) {
  const int32_t box = TextBox(100, 100, 130, 300, u"one two three four five six seven eight nine ten");
  Recompose(box);
  const int64_t reads = host->textLayout().contentReads();
  for (double bottom : {140.0, 150.0, 160.0}) {
    Resize(box, bottom, 300);
    Recompose(box);
  }
  EXPECT_EQ(host->textLayout().contentReads(), reads);
  EXPECT_EQ(Composer(box)->stats().preparations, 1);
  ASSERT_EQ(XTInsertText(StoryOf(box), 0, 4, u"zero", 0), 0);
  Recompose(box);
  EXPECT_EQ(host->textLayout().contentReads(), reads + 1);
  EXPECT_EQ(Composer(box)->content().text.substr(0, 4), u"zero");
}

TEST_F(HostTextLayout, TheSavedStoryListsItsLines) {
  const int32_t box = TextBox(100, 100, 400, 130, u"one two\rthree");
  (void)box;
  const nlohmann::json saved = Saved();
  const nlohmann::json lines = saved["stories"][0]["lines"];
  ASSERT_EQ(lines.size(), 3u);  // "one ", "two\r", "three" in a 30 pt wide box
  EXPECT_EQ(lines[0]["box"], saved["stories"][0]["boxes"][0]);
  EXPECT_EQ(lines[0]["start"], 0);
  EXPECT_EQ(lines[1]["start"], 4);
  EXPECT_EQ(lines[1]["length"], 4);
  EXPECT_EQ(lines[2]["start"], 8);
  EXPECT_EQ(lines[2]["length"], 5);
  EXPECT_EQ(lines[2]["column"], 0);
  EXPECT_EQ(lines[2]["hyphenated"], false);
}

TEST_F(HostTextLayout, FunctionsAroundTextBoxesCheckTheirIds) {
  const int32_t box = TextBox(100, 100, 130, 300, u"Text");
  const int32_t zero = 0, none = 424242;
  HostHandle h = 0;
  EXPECT_EQ(XTGetLineRecords(&none, &zero, 0, 0, &h), hostapi::kErrBadId);
  EXPECT_EQ(XTGetLineRecords(&box, &zero, 0, 0, nullptr), hostapi::kErrBadParam);
  EXPECT_EQ(XTMarkTextChanged(StoryOf(box), 0, 99, 0, 2), hostapi::kErrBadParam);
  EXPECT_EQ(XTMarkTextChanged(none, 0, 0, 0, 2), hostapi::kErrBadId);
  EXPECT_EQ(XTRecalcDocument(none, 1), hostapi::kErrBadId);
  uint8_t locked = 9;
  EXPECT_EQ(XTGetItemLock(7, box, &locked), hostapi::kErrBadParam);
  EXPECT_EQ(XTGetItemLock(hostapi::kLockItemBox, none, &locked), hostapi::kErrBadId);
  EXPECT_EQ(XTSetItemLock(0, (int64_t(hostapi::kLockItemBox) << 32) | none, 1), hostapi::kErrBadId);
  EXPECT_EQ(XTEndChange(), hostapi::kErrBadParam);  // none open
  EXPECT_EQ(XTBeginChange(hostapi::kChangeLock, 0, none), hostapi::kErrBadId);
  hostapi::HostBoxLocation where{};
  EXPECT_EQ(XTGetBoxLocation(none, 0, &where), hostapi::kErrBadId);
  ASSERT_EQ(XTGetBoxLocation(box, 0, &where), 0);
  EXPECT_EQ(where.spread, 1);
  EXPECT_EQ(where.page, 1);  // the spread's first page
  EXPECT_EQ(XTNextChainBox(none), 0);
  EXPECT_EQ(XTSetBoxOrientation(box, 5), hostapi::kErrBadParam);
  EXPECT_EQ(XTFixedDivide(3 * kPt, 2 * kPt), 3 * kPt / 2);
  EXPECT_EQ(XTFixedDivide(-kPt, 0), INT32_MIN);
  hostapi::Fixed rect[4] = {5, 6, 1, 2};
  ASSERT_EQ(XTNormalizeRect(rect), 0);
  EXPECT_EQ(rect[0], 1);
  EXPECT_EQ(rect[3], 6);
  EXPECT_EQ(XTGetMissingFonts(none, 0), 0);
}

}  // namespace
}  // namespace vorn::test
