// The story reader on stories written in both container formats and data orders: the text, the
// characters the host gets for the file's special characters, markers, long and damaged pieces,
// the return every story ends with, footnotes, page numbers and text variables.
#include <gtest/gtest.h>

#include "Common/ReadInDesign/Stories.h"
#include "Public/HostWrappers.h"
#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

using hostapi::fn::XTInsertText;

class StoryText : public StoryTest, public ::testing::WithParamInterface<DocumentKind> {};

INSTANTIATE_TEST_SUITE_P(Formats, StoryText, ::testing::ValuesIn(kDocumentKinds), DocumentKindName);

TEST_P(StoryText, TextAndParagraphsReachTheBoxWithoutTheStorysOwnLastReturn) {
  StoryDoc doc(GetParam());
  const int32_t story = doc.stories.Add({{{Text(u"First\rSecond\r\r")}}, {}, {}, {}, {}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(saved["text"], "First\rSecond\r");  // the empty last paragraph the user made stays
  ASSERT_EQ(saved["paragraphs"].size(), 2u);
  EXPECT_EQ(saved["paragraphs"][1]["start"], 6);
}

TEST_P(StoryText, FileCharactersBecomeTheHostsCharacters) {
  StoryDoc doc(GetParam());
  // one-byte: 1 and 31 are spaces, 7 "indent here", 10 a new line, 160 a no-break space, 8 a
  // right-indent tab, 3 and 23 vanish; 16-bit: U+FEFF vanishes, U+2011 a no-break hyphen, 13 is
  // a character that makes no paragraph, U+E006 vanishes.
  const int32_t story = doc.stories.Add({{{{{Bytes(u"a\x01"
                                                   u"b\x1f"
                                                   u"c\x07"
                                                   u"d\x0a"
                                                   u"e\xa0"
                                                   u"f\x08"
                                                   u"g\x03"
                                                   u"h\x17"),
                                             Wide(u"\xfeff"
                                                  u"i\x2011"
                                                  u"j\x000d"
                                                  u"k\xe006"
                                                  u"\xfeff"),
                                             Bytes(u"\r")}}}},
                                         {},
                                         {},
                                         {},
                                         {}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(saved["text"],
            "a b c\x1e"
            "d\x07"
            "e f\tghi-j\rk");
  EXPECT_EQ(saved["paragraphs"].size(), 2u);  // the host ends a paragraph at every 13
  // The no-break characters carry the no-break style.
  std::vector<int32_t> noBreak;
  for (const auto& run : saved["characterRuns"]) {
    for (const auto& style : run["attributes"]["typeStyles"])
      if (style == "noBreak") noBreak.push_back(run["start"]);
  }
  EXPECT_EQ(noBreak, (std::vector<int32_t>{9, 11, 15}));
}

TEST_P(StoryText, LongPiecesOfBothWidthsAndBatchesOfAtMost514Units) {
  StoryDoc doc(GetParam());
  const std::u16string bytes(261, u'b');      // header 0x4105: high byte 0x41
  const std::u16string wide(300, u'\x3042');  // header 0x812C
  const int32_t story =
      doc.stories.Add({{{TextRunSpec{{Bytes(bytes), Wide(wide), Bytes(u"\r")}, -1}}}, {}, {}, {}, {}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(Units(saved["text"]), bytes + wide);
  // A piece goes to the host in one call (a piece holds at most 511 units, less than a batch).
  StoryDoc two(GetParam());
  const int32_t pieces = two.stories.Add(
      {{{TextRunSpec{{Bytes(std::u16string(511, u'x')), Bytes(std::u16string(89, u'y') + u"\r")}, -1}}},
       {},
       {},
       {},
       {}});
  host_->host().ClearJournal();
  EXPECT_EQ(Units(ReadInto(two, pieces)["text"]).size(), 600u);
  EXPECT_EQ(host_->host().CountCalls<XTInsertText>(), 2u);
}

TEST_P(StoryText, DamagedPiecesEndTheStoryWhatWasReadStays) {
  struct Case {
    const char* name;
    TextRunSpec run;
  };
  const Case cases[] = {
      {"a piece of no characters", {{Bytes(u"kept"), Piece{false, u"", 0}}, 9}},
      {"a piece longer than its block", {{Bytes(u"kept"), Piece{true, u"ab", 400}}, 404}},
  };
  for (const Case& c : cases) {
    StoryDoc doc(GetParam());
    const int32_t story = doc.stories.Add({{{c.run}, {Text(u"next block\r")}}, {}, {}, {}, {}});
    ConversionContext* ctx = nullptr;
    const nlohmann::json saved = ReadInto(doc, story, &ctx);
    EXPECT_EQ(saved["text"], "kept") << c.name;
    EXPECT_TRUE(ctx->problems.damaged) << c.name;
  }
}

TEST_P(StoryText, MarkersTheHostKeepsEndTheMarkersPass) {
  StoryDoc doc(GetParam());
  const int32_t story = doc.stories.Add({{{Text(u"a\x03"
                                                u"b\x17\r")}},
                                         {},
                                         {},
                                         {},
                                         {}});
  host_->host().InjectFailure<hostapi::fn::XTDeleteText>(hostapi::kErrBadParam);  // nothing can be deleted
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(Units(saved["text"]),
            u"a\xfffc"
            u"b\xfffc\r");  // the pass ended, the markers stay
}

TEST_P(StoryText, ARunOfATablesRowMarkersGoesWhole) {
  StoryDoc doc(GetParam());
  // A table's anchor and its three row markers (of one tag) where no table was read.
  const int32_t story = doc.stories.Add({{{Text(u"a\x16\x17\x17\x17"
                                                u"b\r")}},
                                         {},
                                         {},
                                         {},
                                         {}});
  EXPECT_EQ(Units(ReadInto(doc, story)["text"]), u"ab");
}

TEST_P(StoryText, PageNumbersAreSpecialCharacters) {
  StoryDoc doc(GetParam());
  // 24 and 25: the current page's number; a run that asks for the next box's page number (6921
  // = 1) turns its character into that.
  const int32_t story = doc.stories.Add(
      {{{Text(u"p\x18 n\x19\r")}}, {}, {{{4, 0, {}}, {1, 0, {Int32Value(6921, 1)}}, {1, 0, {}}}}, {}, {}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(Units(saved["text"]), u"p\xfffc n\xfffc");
  ASSERT_EQ(saved["specialCharacters"].size(), 2u);
  EXPECT_EQ(saved["specialCharacters"][0]["kind"], "currentPageNumber");
  EXPECT_EQ(saved["specialCharacters"][1]["position"], 4);
  EXPECT_EQ(saved["specialCharacters"][1]["kind"], "nextBoxPageNumber");
}

TEST_P(StoryText, TextVariablesBecomeTheirText) {
  StoryDoc doc(GetParam());
  // The workspace's variables: a file name and a running header; 0x18 with 6921 = 3 anchors a
  // variable, whose inline object names it.
  const int32_t fileName = doc.Variable("File Name", 51878);
  const int32_t header = doc.Variable("Running Header", 51882);
  doc.doc.Workspace().Attr(10378, FixtureData().UidList({header, fileName}));
  const int32_t first = doc.Reference("File Name");
  const int32_t second = doc.Reference("Running Header");
  const FormatRunSpec variable{1, 0, {Int32Value(6921, 3)}};
  const int32_t story =
      doc.stories.Add({{{Text(u"\x18:\x18\r")}},
                       {},
                       {{variable, {1, 0, {}}, variable, {1, 0, {}}}},
                       {{{1, kInlineNamedReference, first}, {2, kInlineNamedReference, second}, {1}}},
                       {}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(saved["text"], "Doc.indd:*");
  EXPECT_TRUE(saved["specialCharacters"].empty());
}

TEST_P(StoryText, FootnotesFollowTheTextAsNumberedParagraphs) {
  StoryDoc doc(GetParam());
  const int32_t note = doc.doc.NextUid();
  doc.doc.model.Add(note, 591).Attr(100, FixtureData().I32(0));
  // The story's own text "Word<4>\r", then the footnote's "<4>\tNote\r".
  const int32_t story = doc.stories.Add({{{Text(u"Word\x04\r\x04\tNote\r")}},
                                         {},
                                         {},
                                         {{{5, kInlineFootnote, note}, {7}}},
                                         {{{6, 0, 0}, {7, note, 0}}}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(saved["text"], "Word1\r1\tNote");
  EXPECT_EQ(saved["paragraphs"].size(), 2u);
  EXPECT_TRUE(saved["specialCharacters"].empty());
}

TEST_P(StoryText, BlocksFollowOneAnotherAndRunRangesAreReadByTheirLayout) {
  StoryDoc doc(GetParam());
  const int32_t story = doc.stories.Add({{{Text(u"one "), Text(u"two ")}, {Text(u"three\r")}},
                                         {{{14, 0, {}}}},
                                         {{{4, 0, {}}}, {{10, 0, {}}}},
                                         {{{14}}},
                                         {{{8, 0, 0}}, {{6, 0, 1}}}});
  ConversionContext* ctx = nullptr;
  const nlohmann::json saved = ReadInto(doc, story, &ctx);
  EXPECT_EQ(saved["text"], "one two three");
  EXPECT_FALSE(ctx->problems.damaged);
  EXPECT_EQ(ctx->storyLists.runRangeStack, 0);  // the story's element went with it
}

}  // namespace
}  // namespace vorn::test
