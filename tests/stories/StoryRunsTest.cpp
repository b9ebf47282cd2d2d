// Paragraph and character runs of stories on the stand-in host: style sheets, a character style
// laid over the paragraph's formatting, local attributes, tabs, fonts and languages, the leading
// of character runs on whole paragraphs, the three text handling options, and a story of very
// many paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Common/ReadInDesign/Stories.h"
#include "Win/Prefs.h"
#include "stories/StoryTestSupport.h"
#include "support/TestSupport.h"

namespace vorn::test {
namespace {

class StoryRuns : public StoryTest, public ::testing::WithParamInterface<DocumentKind> {
 protected:
  void TearDown() override {
    ConversionOptions.textHandling = kTextUseStyles;
    StoryTest::TearDown();
  }

  // "Body" (14 pt, centred, indented 18 pt, a right tab at 72 pt) over "Head and body": a
  // character style "Em" (underlined) on "Head", then " and body" with a local size of 20 pt.
  int32_t StyledStory(StoryDoc& doc) {
    FixtureData tab;
    tab.I16(1).F64(72).I16(2).I16(0);
    const int32_t body = doc.doc.AddStyle(true, {"Body",
                                                 0,
                                                 0,
                                                 {DoubleValue(6915, 14), Int32Value(6917, 1),
                                                  DoubleValue(6934, 18), RecordValue(6953, 6922, tab)}});
    const int32_t em = doc.doc.AddStyle(false, {"Em", 0, 0, {Int16Value(6954, 1)}});
    return doc.stories.Add({{{Text(u"Head and body\r")}},
                            {{{14, body, {}}}},
                            {{{4, em, {}}, {10, doc.noCharacterStyle, {DoubleValue(6915, 20)}}}},
                            {},
                            {}});
  }
};

INSTANTIATE_TEST_SUITE_P(Formats, StoryRuns, ::testing::ValuesIn(kDocumentKinds), DocumentKindName);

TEST_P(StoryRuns, StyleSheetsAndLocalAttributes) {
  StoryDoc doc(GetParam());
  const nlohmann::json saved = ReadInto(doc, StyledStory(doc));
  ASSERT_EQ(saved["paragraphs"].size(), 1u);
  const nlohmann::json& p = saved["paragraphs"][0];
  EXPECT_EQ(p["style"], "Body");
  EXPECT_EQ(p["attributes"]["alignment"], "center");
  EXPECT_EQ(p["attributes"]["leftIndent"], 18.0);
  ASSERT_EQ(p["attributes"]["tabs"].size(), 1u);
  EXPECT_EQ(p["attributes"]["tabs"][0]["position"], 72.0);
  EXPECT_EQ(p["attributes"]["tabs"][0]["type"], "right");
  const nlohmann::json& runs = saved["characterRuns"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["length"], 4);
  EXPECT_EQ(runs[0]["style"], "Em");
  EXPECT_EQ(runs[0]["attributes"]["size"], 14.0) << "the paragraph's size under the character style";
  EXPECT_EQ(runs[0]["attributes"]["typeStyles"], nlohmann::json::array({"underline"}));
  EXPECT_EQ(runs[1]["style"], nullptr);
  EXPECT_EQ(runs[1]["attributes"]["size"], 20.0);
  EXPECT_EQ(runs[1]["attributes"]["typeStyles"], nlohmann::json::array());
}

TEST_P(StoryRuns, PlainTextKeepsTheTextWithoutFormattingAndEmptyBoxReadsNothing) {
  {
    StoryDoc doc(GetParam());
    ConversionOptions.textHandling = kTextPlain;
    const nlohmann::json saved = ReadInto(doc, StyledStory(doc));
    EXPECT_EQ(saved["text"], "Head and body");
    EXPECT_EQ(saved["paragraphs"][0]["style"], "Normal") << "no paragraph style sheet";
    EXPECT_EQ(saved["paragraphs"][0]["attributes"]["tabs"].size(), 0u);
    ASSERT_EQ(saved["characterRuns"].size(), 1u);
    EXPECT_EQ(saved["characterRuns"][0]["style"], nullptr);
    EXPECT_EQ(saved["characterRuns"][0]["attributes"]["size"], 12.0);
  }
  StoryDoc doc(GetParam());
  ConversionOptions.textHandling = kTextEmptyBox;
  EXPECT_EQ(ReadInto(doc, StyledStory(doc))["text"], "");
}

TEST_P(StoryRuns, FontsAndLanguagesOfRuns) {
  StoryDoc doc(GetParam());
  doc.doc.SetLanguages({{64, "German"}, {70, "French"}});
  const int32_t minion = doc.doc.AddFontFamily("Minion Pro", {"Regular", "Bold"}, 0);
  const int32_t story =
      doc.stories.Add({{{Text(u"Bonjour\r")}},
                       {},
                       {{{8, doc.noCharacterStyle, {Int32Value(6955, minion), Int32Value(6941, 70)}}}},
                       {},
                       {}});
  const nlohmann::json saved = ReadInto(doc, story);
  const nlohmann::json& a = saved["characterRuns"][0]["attributes"];
  EXPECT_EQ(a["font"]["family"], "Minion Pro");
  EXPECT_TRUE(a["font"]["missing"]);
  EXPECT_EQ(a["language"], 1) << "French";
}

TEST_P(StoryRuns, AGlyphMarkerTakesTheGlyphItsCharacterStyleNames) {
  StoryDoc doc(GetParam());
  const int32_t alternate = doc.doc.AddStyle(
      false, {"Alternate", 0, 0, {RecordValue(7006, 7006, FixtureData().I16(2).Text("ab").I32(0x1234))}});
  const int32_t story =
      doc.stories.Add({{{Text(u"x\x1ay\r")}},
                       {},
                       {{{1, doc.noCharacterStyle, {}}, {1, alternate, {}}, {2, doc.noCharacterStyle, {}}}},
                       {},
                       {}});
  const nlohmann::json saved = ReadInto(doc, story);
  EXPECT_EQ(Units(saved["text"]), u"x\xfffcy");
  ASSERT_EQ(saved["specialCharacters"].size(), 1u);
  EXPECT_EQ(saved["specialCharacters"][0]["kind"], "glyph");
  EXPECT_EQ(saved["specialCharacters"][0]["glyph"], 0x1234);
  EXPECT_EQ(saved["characterRuns"][1]["style"], "Alternate");
}

TEST_P(StoryRuns, TheLargestLeadingOfAParagraphsRunsBecomesItsLeading) {
  StoryDoc doc(GetParam());
  const int32_t story = doc.stories.Add({{{Text(u"abc\rde\r")}},
                                         {},
                                         {{{1, doc.noCharacterStyle, {DoubleValue(6939, 12)}},
                                           {1, doc.noCharacterStyle, {DoubleValue(6939, 14)}},
                                           {3, doc.noCharacterStyle, {DoubleValue(6939, 13)}},
                                           {2, doc.noCharacterStyle, {}}}},
                                         {},
                                         {}});
  const nlohmann::json saved = ReadInto(doc, story);
  ASSERT_EQ(saved["paragraphs"].size(), 2u);
  EXPECT_EQ(saved["paragraphs"][0]["attributes"]["leading"], 14.0);
  EXPECT_EQ(saved["paragraphs"][1]["attributes"]["leading"], 13.0) << "the run reaches into it";
}

// A run over several paragraphs gives each of them its leading; a paragraph takes the largest of
// the runs that touch it, wherever they start.
TEST_P(StoryRuns, ALeadingRunOverSeveralParagraphsReachesEachOfThem) {
  StoryDoc doc(GetParam());
  const int32_t story = doc.stories.Add({{{Text(u"a\rb\rc\rd\re\r")}},
                                         {},
                                         {{{1, doc.noCharacterStyle, {DoubleValue(6939, 10)}},
                                           {5, doc.noCharacterStyle, {DoubleValue(6939, 16)}},
                                           {3, doc.noCharacterStyle, {DoubleValue(6939, 11)}},
                                           {1, doc.noCharacterStyle, {}}}},
                                         {},
                                         {}});
  const nlohmann::json saved = ReadInto(doc, story);
  std::vector<nlohmann::json> leading;
  for (const nlohmann::json& p : saved["paragraphs"]) leading.push_back(p["attributes"]["leading"]);
  EXPECT_EQ(leading, (std::vector<nlohmann::json>{16.0, 16.0, 16.0, 11.0, 11.0}));
}

// A lead-in record of the first paragraph ("[" and "?", 5 characters): its character style over
// the story's first 4 characters once the character runs are done, but only when their walk
// reached its end: a walk that a damaged block ended leaves the story's start as the runs made it.
TEST_P(StoryRuns, ALeadInAppliesItsStyleOnlyAfterACharacterWalkThatWasNotCutShort) {
  for (const bool damaged : {false, true}) {
    StoryDoc doc(GetParam());
    const int32_t lead = doc.doc.AddStyle(false, {"Lead", 0, 0, {Int16Value(6954, 1)}});
    const int32_t body = doc.doc.AddStyle(true, {"Body", 0, 0, {DoubleValue(6915, 12)}});
    FixtureData leadIn;  // uid, style, a counted text of the codes "[^?)" and the count's digits
    leadIn.I32(1).I32(lead).I32(5).I16(0x4005).Text("[^?)5");
    const int32_t story =
        doc.stories.Add({{{Text(u"Hello world\r")}},
                         {{{12, body, {RecordValue(7029, 7096, leadIn)}}}},
                         {{{12, doc.noCharacterStyle, {}}}, {{0, doc.noCharacterStyle, {}}}},
                         {},
                         {}});
    if (damaged) {
      // The character-run list's last block, written just before the list, without data.
      auto& objects = doc.doc.model.objects;
      const auto list = std::find_if(objects.begin(), objects.end(),
                                     [](const FixtureObject& o) { return o.classId == 565; });
      ASSERT_NE(list, objects.begin());
      std::prev(list)->attrs.clear();
    }
    const nlohmann::json saved = ReadInto(doc, story);
    const nlohmann::json& runs = saved["characterRuns"];
    ASSERT_FALSE(runs.empty());
    if (damaged) {
      EXPECT_EQ(runs.size(), 1u);
      EXPECT_EQ(runs[0]["style"], nullptr) << "the walk ended at a block without data";
    } else {
      ASSERT_EQ(runs.size(), 2u);
      EXPECT_EQ(runs[0]["style"], "Lead");
      EXPECT_EQ(runs[0]["length"], 4);
      EXPECT_EQ(runs[1]["style"], nullptr);
    }
  }
}

// Drop caps are on when the paragraph's drop cap has characters, whatever their count.
// Real documents keep the alignment in 7038 (their default list holds 0 there and no 6917), on
// paragraph styles and on paragraphs' own runs. InDesign's exports show 1 centred, 2 right, 3
// justified with the last line spread, 4 justified with the last line left, 8 toward and 9 away
// from the spine (here in a box on no page, read as on a right-hand page: left and right; by the
// page in SpineAlignmentTest.cpp); 5 and other values, which no export shows, are justified.
TEST_P(StoryRuns, TheAlignmentOf7038ReachesStylesAndParagraphs) {
  const struct {
    int16_t value;
    const char* saved;
  } cases[] = {{0, "left"},      {1, "center"}, {2, "right"}, {3, "forced"},    {4, "justified"},
               {5, "justified"}, {8, "left"},   {9, "right"}, {-1, "justified"}};
  std::vector<AttrValue> defaults = TextBasics(12);
  defaults.push_back(Int16Value(7038, 0));
  StoryDoc doc(GetParam(), defaults);
  std::vector<std::vector<AttrValue>> lists;
  for (const auto& c : cases) lists.push_back({Int16Value(7038, c.value)});
  const nlohmann::json saved = ReadInto(doc, StyledAndOwnParagraphs(doc, "Aligned ", lists));
  const nlohmann::json& paragraphs = saved["paragraphs"];
  const size_t n = std::size(cases);
  ASSERT_EQ(paragraphs.size(), 2 * n);
  for (size_t i = 0; i < n; ++i) {
    const std::string name = "Aligned " + std::to_string(i);
    EXPECT_EQ(ParagraphSheetAttributes(name)["alignment"], cases[i].saved) << cases[i].value;
    EXPECT_EQ(paragraphs[i]["attributes"]["alignment"], cases[i].saved)
        << "under a style of " << cases[i].value;
    EXPECT_EQ(paragraphs[n + i]["attributes"]["alignment"], cases[i].saved) << "its own " << cases[i].value;
  }
}

TEST_P(StoryRuns, DropCapsFollowTheirCharacterCount) {
  for (const int32_t characters : {0, 1, 2, 3, 4}) {
    StoryDoc doc(GetParam());
    const int32_t story =
        doc.stories.Add({{{Text(u"Drop\r")}},
                         {{{5, doc.noParagraphStyle, {Int32Value(6926, characters), Int32Value(6925, 3)}}}},
                         {},
                         {},
                         {}});
    const nlohmann::json saved = ReadInto(doc, story);
    ASSERT_EQ(saved["paragraphs"].size(), 1u);
    const nlohmann::json& a = saved["paragraphs"][0]["attributes"];
    EXPECT_EQ(a["dropCaps"], characters > 0) << characters;
    EXPECT_EQ(a["dropCapCharacters"], characters) << characters;
    EXPECT_EQ(a["dropCapLines"], 3) << characters;
  }
}

TEST_P(StoryRuns, AStoryOfVeryManyParagraphsIsFormattedOnlyWhenTheUserSaysYes) {
  struct Case {
    const char* answer;
    int id;
    bool formatted;
    int32_t abort;
  };
  for (const Case& c :
       {Case{"Yes", IDYES, true, 0}, Case{"No", IDNO, false, 0}, Case{"Cancel", IDCANCEL, false, 1}}) {
    StoryDoc doc(GetParam());
    const int32_t big = doc.doc.AddStyle(true, {"Big", 0, 0, {DoubleValue(6915, 30)}});
    std::vector<TextRunSpec> runs(21, Text(std::u16string(500, u'\r')));
    runs.push_back(Text(u"\r"));
    const int32_t story = doc.stories.Add({{runs}, {{{10501, big, {}}}}, {}, {}, {}});
    ScriptedAnswerer answerer;
    answerer.Push(c.id);
    ConversionContext* ctx = nullptr;
    const nlohmann::json saved = ReadInto(doc, story, &ctx);
    ASSERT_EQ(answerer.questions().size(), 1u) << c.answer;
    EXPECT_EQ(answerer.questions()[0].caption, std::string(kModuleName) + " Text Processing");
    EXPECT_NE(answerer.questions()[0].text.find("paragraphs(10501)"), std::string::npos);
    EXPECT_EQ(saved["paragraphs"][0]["style"] == "Big", c.formatted) << c.answer;
    EXPECT_EQ(ctx->abortFlag, c.abort) << c.answer;
  }
  // Exactly 10000 paragraphs ask nothing.
  StoryDoc doc(GetParam());
  std::vector<TextRunSpec> runs(20, Text(std::u16string(500, u'\r')));
  const int32_t story = doc.stories.Add({{runs}, {}, {}, {}, {}});
  ScriptedAnswerer answerer;
  ReadInto(doc, story);
  EXPECT_TRUE(answerer.questions().empty());
}

}  // namespace
}  // namespace vorn::test
