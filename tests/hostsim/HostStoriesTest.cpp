// The stand-in host's stories, reached through the plug-in's tables: text in UTF-16 units,
// selections, tags and special characters, paragraphs, and the answers to bad ids and ranges.
#include <gtest/gtest.h>

#include <cstring>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace {

using namespace hostapi;

// Each test gets a new host, a 612 × 612 pt document, one text box and that box's story id.
class HostStories : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::PageSetup setup;
    setup.width = setup.height = 612 * kFixedOne;
    // The setup is registered only around XTNewDocument and released once the document exists.
    const int32_t id = h->documents().AddSetup(setup);
    HostString name = 0;
    // Units 0 to 7 of "Doc.qxp", the whole name; the string is released after the call.
    vorn::QSBNewFromUnits(u"Doc.qxp", 0, 7, &name);
    ASSERT_EQ(vorn::XTNewDocument(name, &doc), 0);
    vorn::QSBRelease(name);
    h->documents().ReleaseSetup(id);
    box = TextBox();
    // Null pointers skip the selection and length; only the story id is fetched.
    ASSERT_EQ(vorn::XTGetBoxText(box, &story, nullptr, nullptr, nullptr), 0);
  }

  // A text box of the document.
  int32_t TextBox() {
    // The box goes straight into the host with the text content kind, without which XTGetBoxText
    // refuses it, as the picture box below shows.
    hostsim::HostBox& b = h->boxes().AddBox();
    b.document = doc;
    b.record.contentKind = kContentText;
    return b.id;
  }

  // A failed ASSERT here ends only this void helper, not the calling test.
  void Insert(int32_t at, std::u16string_view text) {
    ASSERT_EQ(vorn::XTInsertText(story, at, int32_t(text.size()), text.data(), 0), 0);
  }
  // Reads the host's own story, not through the plug-in's tables.
  std::u16string Text() { return h->stories().ById(story)->text.str(); }
  // n stays -1 if the call does not write it.
  int32_t Length() {
    int32_t n = -1;
    vorn::XTGetBoxText(box, nullptr, nullptr, nullptr, &n);
    return n;
  }
  // The stories array of the document's saved JSON.
  nlohmann::json Saved() {
    return h->documents().DocumentJson(*h->documents().DocumentByRef(doc))["stories"];
  }

  vorn::test::BoundHost h;
  int32_t doc = 0;
  int32_t box = 0;
  int32_t story = 0;
};

TEST_F(HostStories, EveryBoxHasOneStoryThatStartsEmpty) {
  int32_t again = 0;
  int32_t start = -1, end = -1, length = -1;
  ASSERT_EQ(vorn::XTGetBoxText(box, &again, &start, &end, &length), 0);
  // The box gives the same story id on every call.
  EXPECT_EQ(again, story);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(length, 0);
  // box + 99 names no box; a box without text content gives kErrBadParam instead.
  EXPECT_EQ(vorn::XTGetBoxText(box + 99, &again, nullptr, nullptr, nullptr), kErrBadId);
  const int32_t picture = h->boxes().AddBox().id;  // holds no text
  EXPECT_EQ(vorn::XTGetBoxText(picture, &again, nullptr, nullptr, nullptr), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertText(box, 0, 1, u"x", 0), kErrBadId);  // a box id is not a story id
}

TEST_F(HostStories, InsertedTextStandsAtItsPositionAndMovesTheInsertionPoint) {
  // Worked trace: "Held", then "llo W" at 2 gives "Hello Wld", then Ä at 0 gives "ÄHello Wld".
  Insert(0, u"Held");
  Insert(2, u"llo W");
  Insert(0, u"\u00C4");
  EXPECT_EQ(Text(), u"\u00C4Hello Wld");
  int32_t start = 0, end = 0;
  vorn::XTGetBoxText(box, nullptr, &start, &end, nullptr);
  // The insertion point stands after the last inserted text: Ä is one unit at 0, so 1.
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 1);
  // Deletes units 7 and 8, "Wl", leaving 8 units.
  EXPECT_EQ(vorn::XTDeleteText(story, 7, 9), 0);
  EXPECT_EQ(Text(), u"\u00C4Hello d");
  EXPECT_EQ(Length(), 8);
}

TEST_F(HostStories, BadPositionsAndRangesAreRefused) {
  Insert(0, u"abc");
  struct Case {
    int32_t start, end;
  };
  // Each case breaks one rule: a negative start, start after end, end past the length 3, or start
  // past it.
  for (const Case& c : {Case{-1, 1}, Case{2, 1}, Case{0, 4}, Case{4, 4}}) {
    EXPECT_EQ(vorn::XTSetTextSelection(story, c.start, c.end, 0), kErrBadParam) << c.start << "," << c.end;
    EXPECT_EQ(vorn::XTDeleteText(story, c.start, c.end), kErrBadParam) << c.start << "," << c.end;
  }
  // A position past the end, a negative count or null text is refused, and none of them changes
  // the story.
  EXPECT_EQ(vorn::XTInsertText(story, 4, 1, u"x", 0), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertText(story, 0, -1, u"x", 0), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertText(story, 0, 1, nullptr, 0), kErrBadParam);
  EXPECT_EQ(Text(), u"abc");
}

TEST_F(HostStories, SpecialCharactersAndTagsAreFoundAsTaggedRuns) {
  // Inserted at 5, between the two spaces, the special character takes one unit, kSpecialUnit, in
  // the text.
  Insert(0, u"Page  of 3");
  ASSERT_EQ(vorn::XTInsertSpecialCharacter(story, 5, kSpecialCurrentPage, 0, 0, 0), 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 0, 2, 0), 0);
  // Tags units 0 and 1, "Pa", with the four-character code N, B and two zero bytes.
  ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrTag, int32_t(FourCC('N', 'B', 0, 0))), 0);
  struct Run {
    int32_t position, tag, length;
  };
  std::vector<Run> runs;
  // Each call moves p to the next tagged run at or after it and returns 1 while one exists; adding
  // n steps past that run.
  for (int32_t p = 0, tag = 0, n = 0; vorn::XTNextTaggedRun(story, &p, 1, 0, &tag, &n) == 1; p += n)
    runs.push_back({p, tag, n});
  // Two runs: the tag over units 0 and 1, and the special character, whose tag is its kind.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].position, 0);
  EXPECT_EQ(runs[0].length, 2);
  EXPECT_EQ(runs[0].tag, int32_t(FourCC('N', 'B', 0, 0)));
  EXPECT_EQ(runs[1].position, 5);
  EXPECT_EQ(runs[1].tag, kSpecialCurrentPage);
  EXPECT_EQ(Text()[5], kSpecialUnit);
  // Text inserted beside a tagged unit carries no tag; reading the tag at the selection.
  Insert(6, u"!");
  // A caret at 6, on the new "!", reads no tag; at 5, on the special character, it reads the
  // special's kind.
  ASSERT_EQ(vorn::XTSetTextSelection(story, 6, 6, 0), 0);
  int32_t tag = -1;
  ASSERT_EQ(vorn::XTGetCharAttributes(story, 11, &tag, 0), 0);
  EXPECT_EQ(tag, 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 5, 5, 0), 0);
  ASSERT_EQ(vorn::XTGetCharAttributes(story, 11, &tag, 0), 0);
  EXPECT_EQ(tag, kSpecialCurrentPage);
  // Position 99 is past the end, and kind 0 is refused.
  EXPECT_EQ(vorn::XTInsertSpecialCharacter(story, 99, kSpecialCurrentPage, 0, 0, 0), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertSpecialCharacter(story, 0, 0, 0, 0, 0), kErrBadParam);
  // Three saved entries; the tag comes first, its zero bytes saved as dots, and the current page
  // number last, at 5.
  const nlohmann::json specials = Saved()[0]["specialCharacters"];
  ASSERT_EQ(specials.size(), 3u);
  EXPECT_EQ(specials[2]["position"], 5);
  EXPECT_EQ(specials[2]["kind"], "currentPageNumber");
  EXPECT_EQ(specials[0]["kind"], "tag");
  EXPECT_EQ(specials[0]["tag"], "NB..");
}

TEST_F(HostStories, ParagraphsEndWithTheirReturn) {
  // Each return ends its paragraph; the empty line between is a paragraph of its return only.
  Insert(0, u"One\rTwo\r\rFour");
  int32_t count = 0;
  HostHandle runs = 0;
  ASSERT_EQ(vorn::XTGetParagraphRuns(story, &count, &runs), 0);
  ASSERT_EQ(count, 4);
  int32_t size = 0;
  vorn::XTGetHandleSize(runs, &size);
  // Four runs of kParagraphRunSize9 bytes make 12 int32 fields, three per run.
  ASSERT_EQ(size, 4 * kParagraphRunSize9);
  void* p = nullptr;
  // The caller owns the handle: it is locked for the copy, then unlocked and disposed.
  vorn::XTLockHandle(runs, &p);
  std::vector<int32_t> fields(size_t(size) / 4);
  std::memcpy(fields.data(), p, size_t(size));
  vorn::XTUnlockHandle(runs);
  vorn::XTDisposeHandle(runs);
  // Start and length per paragraph: (0, 4), (4, 4), (8, 1), (9, 4); the last paragraph has no
  // return, so only its 4 letters.
  EXPECT_EQ(fields, (std::vector<int32_t>{0, 4, 1, 4, 4, 1, 8, 1, 1, 9, 4, 1}));
  const nlohmann::json saved = Saved()[0];
  EXPECT_EQ(saved["text"], "One\rTwo\r\rFour");
  ASSERT_EQ(saved["paragraphs"].size(), 4u);
  EXPECT_EQ(saved["paragraphs"][3]["start"], 9);
  EXPECT_EQ(saved["paragraphs"][3]["length"], 4);
  ASSERT_EQ(saved["characterRuns"].size(), 1u);
  // No formatting changed, so one character run covers all 13 units.
  EXPECT_EQ(saved["characterRuns"][0]["length"], 13);
  EXPECT_TRUE(saved["boxes"].empty()) << "a box on no spread has no saved number";
}

TEST_F(HostStories, CharacterAttributesChangeTheSelectionOnly) {
  Insert(0, u"plain bold");
  // Units 6 to 10 are "bold", the second word.
  ASSERT_EQ(vorn::XTSetTextSelection(story, 6, 10, 0), 0);
  ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrSize, 18 * kFixedOne), 0);
  ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrStyle, kStyleBold), 0);
  ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrVerticalScale, 3 * kFixedOne / 2), 0);
  HostCharRecord r{};
  // Read into a full record here, and into a single int32 below.
  ASSERT_EQ(vorn::XTGetCharAttributes(story, 0, &r, 0), 0);
  EXPECT_EQ(r.size, 18 * kFixedOne);
  EXPECT_EQ(r.scale, 3 * kFixedOne / 2);
  EXPECT_EQ(r.scaleFlags & kScaleVertical, kScaleVertical);
  int32_t bits = -1;
  ASSERT_EQ(vorn::XTGetCharAttributes(story, 2, &bits, 0), 0);
  EXPECT_EQ(bits, kStyleBold);
  // Values a character cannot take, colours the document lacks and unknown codes are refused.
  EXPECT_EQ(vorn::XTSetCharAttribute(story, kAttrSize, kFixedOne), kErrBadParam);
  EXPECT_EQ(vorn::XTSetCharAttribute(story, kAttrHorizontalScale, 5 * kFixedOne), kErrBadParam);
  EXPECT_EQ(vorn::XTSetCharAttribute(story, kAttrColor, 999), kErrBadParam);
  // Colour 5 exists in the document and is saved as the run's colour below.
  EXPECT_EQ(vorn::XTSetCharAttribute(story, kAttrColor, 5), 0);
  EXPECT_EQ(vorn::XTSetCharAttribute(story, -999, 0), kErrBadParam);
  EXPECT_EQ(vorn::XTSetCharAttribute(story, kAttrCharStyleSheet, 2), kErrBadParam);  // the document has one
  // Sheet 1, the only one, goes on the selection only.
  EXPECT_EQ(vorn::XTSetCharAttribute(story, kAttrCharStyleSheet, 1), 0);
  const nlohmann::json runs = Saved()[0]["characterRuns"];
  // Two runs split at unit 6: "plain " keeps 12 pt and no style sheet; "bold" carries every
  // change.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["length"], 6);
  EXPECT_EQ(runs[0]["style"], nullptr);
  EXPECT_EQ(runs[0]["attributes"]["size"], 12.0);
  EXPECT_EQ(runs[1]["style"], "Normal");
  EXPECT_EQ(runs[1]["attributes"]["size"], 18.0);
  // A vertical scale of 3/2 saves as 150 percent.
  EXPECT_EQ(runs[1]["attributes"]["verticalScale"], 150.0);
  EXPECT_EQ(runs[1]["attributes"]["typeStyles"], nlohmann::json::array({"bold"}));
  EXPECT_EQ(runs[1]["attributes"]["color"], "Cyan");
}

TEST_F(HostStories, ParagraphAttributesCoverWholeParagraphs) {
  Insert(0, u"One\rTwo\rThree");
  // Units 5 to 6 lie inside "Two", units 4 to 7, yet the whole paragraph is centred.
  ASSERT_EQ(vorn::XTSetParaAttribute(story, 5, 6, 18, kAlignCenter, 0), 0);  // inside "Two"
  // An empty range at 0 still reaches the paragraph holding unit 0, "One".
  ASSERT_EQ(vorn::XTSetParaAttribute(story, 0, 0, 26, 9 * kFixedOne, 0), 0);
  ASSERT_EQ(vorn::XTSetParaAttribute(story, 0, 0, 5, 1, 0), 0);  // keep lines together
  HostTabRecord tab{};
  tab.type = 2;
  tab.leader[0] = tab.leader[1] = u' ';
  tab.position = 72 * kFixedOne;
  // The tab record goes into a host handle; units 8 to 12 lie in "Three".
  HostHandle tabs = 0;
  ASSERT_EQ(vorn::XTNewHandle(int32_t(sizeof tab), &tabs), 0);
  void* p = nullptr;
  vorn::XTLockHandle(tabs, &p);
  std::memcpy(p, &tab, sizeof tab);
  vorn::XTUnlockHandle(tabs);
  ASSERT_EQ(vorn::XTSetParaAttribute(story, 8, 12, kParaAttrTabs, int32_t(tabs), 0), 0);
  // The handle is disposed straight after the call, and the saved tab below still reads 72 pt,
  // right-aligned.
  vorn::XTDisposeHandle(tabs);
  // Value 9 for the attribute set to kAlignCenter above, value 2 for the flag set to 1, code 999
  // and the unknown handle 12345 are each refused.
  EXPECT_EQ(vorn::XTSetParaAttribute(story, 0, 0, 18, 9, 0), kErrBadParam);
  EXPECT_EQ(vorn::XTSetParaAttribute(story, 0, 0, 5, 2, 0), kErrBadParam);
  EXPECT_EQ(vorn::XTSetParaAttribute(story, 0, 0, 999, 0, 0), kErrBadParam);
  EXPECT_EQ(vorn::XTSetParaAttribute(story, 0, 0, kParaAttrTabs, 12345, 0), kErrBadId);
  HostParaRecord r{};
  uint8_t same = 9;
  // Units 4 to 8 cover "Two\r" only, so its paragraphs agree and same is 1.
  ASSERT_EQ(vorn::XTGetParaAttributes(story, 4, 8, 0, &r, &same), 0);
  EXPECT_EQ(r.alignment, kAlignCenter);
  EXPECT_EQ(same, 1);
  // Units 0 to 8 cover "One" and "Two", which differ, so same is 0 and the record holds the first
  // paragraph's values.
  ASSERT_EQ(vorn::XTGetParaAttributes(story, 0, 8, 0, &r, &same), 0);
  EXPECT_EQ(r.leftIndent, 9 * kFixedOne);
  EXPECT_EQ(r.flags & kParaKeepTogether, kParaKeepTogether);
  EXPECT_EQ(same, 0);
  const nlohmann::json paragraphs = Saved()[0]["paragraphs"];
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0]["style"], "Normal");
  EXPECT_EQ(paragraphs[0]["attributes"]["leftIndent"], 9.0);
  EXPECT_EQ(paragraphs[1]["attributes"]["alignment"], "center");
  EXPECT_EQ(paragraphs[2]["attributes"]["tabs"][0]["position"], 72.0);
  EXPECT_EQ(paragraphs[2]["attributes"]["tabs"][0]["type"], "right");
  // Deleting a return joins two paragraphs under the first one's formatting.
  ASSERT_EQ(vorn::XTDeleteText(story, 3, 4), 0);
  EXPECT_EQ(Saved()[0]["paragraphs"][0]["attributes"]["leftIndent"], 9.0);
  // "One" and "Two\r" join: 3 + 4 = 7 units.
  EXPECT_EQ(Saved()[0]["paragraphs"][0]["length"], 7);
}

TEST_F(HostStories, AParagraphStyleSheetKeepsOrReplacesTheParagraphsOwnFormatting) {
  Insert(0, u"First\rSecond");
  // Indents both paragraphs by 4 pt; the size below puts 20 pt on all 12 units.
  ASSERT_EQ(vorn::XTSetParaAttribute(story, 0, 12, 26, 4 * kFixedOne, 0), 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 0, 12, 0), 0);
  ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrSize, 20 * kFixedOne), 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 0, 2, 0), 0);
  // Sheet 0 with second argument 1: the paragraph saves no style and keeps its 4 pt indent, while
  // the second paragraph still saves Normal.
  ASSERT_EQ(vorn::XTApplyParaStyleSheet(0, 1, story), 0);
  nlohmann::json saved = Saved()[0];
  EXPECT_EQ(saved["paragraphs"][0]["style"], nullptr);
  EXPECT_EQ(saved["paragraphs"][0]["attributes"]["leftIndent"], 4.0);
  EXPECT_EQ(saved["paragraphs"][1]["style"], "Normal");
  ASSERT_EQ(vorn::XTSetTextSelection(story, 7, 8, 0), 0);
  // Sheet 1 with second argument 0 on "Second" replaces its own formatting: the indent returns to
  // 0 and its text to 12 pt, leaving two character runs.
  ASSERT_EQ(vorn::XTApplyParaStyleSheet(1, 0, story), 0);
  saved = Saved()[0];
  EXPECT_EQ(saved["paragraphs"][1]["attributes"]["leftIndent"], 0.0);
  EXPECT_EQ(saved["characterRuns"].size(), 2u);
  EXPECT_EQ(saved["characterRuns"][1]["attributes"]["size"], 12.0);
  // Sheet 2 does not exist, and 2 is out of range for the second argument.
  EXPECT_EQ(vorn::XTApplyParaStyleSheet(2, 1, story), kErrBadParam);
  EXPECT_EQ(vorn::XTApplyParaStyleSheet(1, 2, story), kErrBadParam);
}

TEST_F(HostStories, ACopiedBoxGetsAStoryOfItsOwnWithTheText) {
  Insert(0, u"Master text");
  const int32_t copy = TextBox();
  h->stories().CopyStory(box, copy, doc);
  int32_t copied = 0;
  // The copy box has a story id of its own holding the same text.
  ASSERT_EQ(vorn::XTGetBoxText(copy, &copied, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(copied, story);
  EXPECT_EQ(h->stories().ById(copied)->text, u"Master text");
  // Editing the copy's story leaves the original's text as it was.
  ASSERT_EQ(vorn::XTInsertText(copied, 0, 1, u"!", 0), 0);
  EXPECT_EQ(Text(), u"Master text") << "the original keeps its text";
}

TEST_F(HostStories, AStoryGoesWithItsLastBox) {
  Insert(0, u"x");
  EXPECT_EQ(h->stories().count(), 1u);
  // Removing the story's only box drops the story; its id then gives kErrBadId.
  h->stories().RemoveBox(box);
  EXPECT_EQ(h->stories().count(), 0u);
  EXPECT_EQ(vorn::XTInsertText(story, 0, 1, u"x", 0), kErrBadId);
  EXPECT_TRUE(Saved().empty());
  // A closed document's stories go with it.
  const int32_t other = TextBox();
  // story now names the new box's story, the only one left.
  ASSERT_EQ(vorn::XTGetBoxText(other, &story, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(h->stories().count(), 1u);
  // Closing the document takes its boxes' stories with it.
  ASSERT_EQ(vorn::XTCloseDocument(doc, 0), 0);
  EXPECT_EQ(h->stories().count(), 0u);
}

// As the plug-in numbers a long story: a tab inserted at the start of every paragraph, between
// reads and format changes of the units around it, copies each of the story's arrays about once.
TEST_F(HostStories, ATabBeforeEveryParagraphCostsTheStoryOnce) {
  // 3000 paragraphs of 19 units each: 57000 units before the tabs.
  constexpr int32_t kParagraphs = 3000;
  const std::u16string paragraph = u"Numbered paragraph\r";
  std::u16string text;
  for (int32_t i = 0; i < kParagraphs; ++i) text += paragraph;
  ASSERT_EQ(vorn::XTInsertText(story, 0, int32_t(text.size()), text.data(), 0), 0);
  const uint64_t before = h->stories().ById(story)->UnitsMoved();
  // Stride 20, a paragraph's 19 units plus its tab; tabs go in from the start, so paragraph i
  // starts at i × 20, paragraph 1 at 20.
  const int32_t stride = int32_t(paragraph.size()) + 1;
  for (int32_t i = 0; i < kParagraphs; ++i) {
    const int32_t at = i * stride;
    ASSERT_EQ(vorn::XTSetTextSelection(story, at, at, 0), 0);
    HostCharRecord around{};
    // The result is unused; only the read between edits matters.
    ASSERT_EQ(vorn::XTGetCharAttributes(story, 0, &around, 0), 0);
    ASSERT_EQ(vorn::XTInsertText(story, at, 1, u"\t", 0), 0);
    // Selects the new tab alone to give it style bits 1.
    ASSERT_EQ(vorn::XTSetTextSelection(story, at, at + 1, 0), 0);
    ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrStyle, 1), 0);
  }
  const hostsim::HostStory& s = *h->stories().ById(story);
  // 57000 + 3000 = 60000 units.
  const size_t length = text.size() + kParagraphs;
  ASSERT_EQ(size_t(s.length()), length);
  // Four arrays, each copied into a larger store once and passed over once; the old way moved the rest of each at every insertion,
  // about 4 * kParagraphs * length / 2 units.
  EXPECT_LE(s.UnitsMoved() - before, 4 * 3 * length);
  for (int32_t i = 0; i < kParagraphs; ++i) {
    const size_t at = size_t(i * stride);
    ASSERT_EQ(s.text[at], u'\t') << i;
    // charFormat gives each unit an index into charFormats.
    ASSERT_EQ(s.charFormats[s.charFormat[at]].record.styleBits, 1) << "the tab got its style, " << i;
    ASSERT_EQ(s.charFormats[s.charFormat[at + 1]].record.styleBits, 0) << "the text after it kept its own, " << i;
    // At at + 19: the tab, 18 letters, then the return.
    ASSERT_EQ(s.text[at + paragraph.size()], u'\r') << i;
  }
  // The inserted tabs left the first and last units on the same paragraph format.
  EXPECT_EQ(s.paraFormat[0], s.paraFormat[length - 1]);

  // Erasing the tabs again from the end backwards is a pass too, and gives the text back.
  const uint64_t beforeErasing = s.UnitsMoved();
  // Erasing from the end keeps every earlier tab at i × 20.
  for (int32_t i = kParagraphs - 1; i >= 0; --i)
    ASSERT_EQ(vorn::XTDeleteText(story, i * stride, i * stride + 1), 0);
  // Worked bound: 4 × 60000 = 240000 units.
  EXPECT_LE(h->stories().ById(story)->UnitsMoved() - beforeErasing, 4 * length);
  EXPECT_EQ(h->stories().ById(story)->text.str(), text);
}


}  // namespace
