// The stand-in host's stories, reached through the plug-in's tables: text in UTF-16 units,
// selections, tags and special characters, paragraphs, and the answers to bad ids and ranges.
#include <gtest/gtest.h>

#include <cstring>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace {

using namespace hostapi;

class HostStories : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::PageSetup setup;
    setup.width = setup.height = 612 * kFixedOne;
    const int32_t id = h->documents().AddSetup(setup);
    HostString name = 0;
    vorn::QSBNewFromUnits(u"Doc.qxp", 0, 7, &name);
    ASSERT_EQ(vorn::XTNewDocument(name, &doc), 0);
    vorn::QSBRelease(name);
    h->documents().ReleaseSetup(id);
    box = h->boxes().AddBox().id;
    ASSERT_EQ(vorn::XTGetBoxText(box, &story, nullptr, nullptr, nullptr), 0);
  }

  void Insert(int32_t at, std::u16string_view text) {
    ASSERT_EQ(vorn::XTInsertText(story, at, int32_t(text.size()), text.data(), 0), 0);
  }
  std::u16string Text() { return h->stories().ById(story)->text; }
  int32_t Length() {
    int32_t n = -1;
    vorn::XTGetBoxText(box, nullptr, nullptr, nullptr, &n);
    return n;
  }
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
  EXPECT_EQ(again, story);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(vorn::XTGetBoxText(box + 99, &again, nullptr, nullptr, nullptr), kErrBadId);
  EXPECT_EQ(vorn::XTInsertText(box, 0, 1, u"x", 0), kErrBadId);  // a box id is not a story id
}

TEST_F(HostStories, InsertedTextStandsAtItsPositionAndMovesTheInsertionPoint) {
  Insert(0, u"Held");
  Insert(2, u"llo W");
  Insert(0, u"\u00C4");
  EXPECT_EQ(Text(), u"\u00C4Hello Wld");
  int32_t start = 0, end = 0;
  vorn::XTGetBoxText(box, nullptr, &start, &end, nullptr);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(vorn::XTDeleteText(story, 7, 9), 0);
  EXPECT_EQ(Text(), u"\u00C4Hello d");
  EXPECT_EQ(Length(), 8);
}

TEST_F(HostStories, BadPositionsAndRangesAreRefused) {
  Insert(0, u"abc");
  struct Case {
    int32_t start, end;
  };
  for (const Case& c : {Case{-1, 1}, Case{2, 1}, Case{0, 4}, Case{4, 4}}) {
    EXPECT_EQ(vorn::XTSetTextSelection(story, c.start, c.end, 0), kErrBadParam) << c.start << "," << c.end;
    EXPECT_EQ(vorn::XTDeleteText(story, c.start, c.end), kErrBadParam) << c.start << "," << c.end;
  }
  EXPECT_EQ(vorn::XTInsertText(story, 4, 1, u"x", 0), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertText(story, 0, -1, u"x", 0), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertText(story, 0, 1, nullptr, 0), kErrBadParam);
  EXPECT_EQ(Text(), u"abc");
}

TEST_F(HostStories, SpecialCharactersAndTagsAreFoundAsTaggedRuns) {
  Insert(0, u"Page  of 3");
  ASSERT_EQ(vorn::XTInsertSpecialCharacter(story, 5, kSpecialCurrentPage, 0, 0, 0), 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 0, 2, 0), 0);
  ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrTag, int32_t(FourCC('N', 'B', 0, 0))), 0);
  struct Run {
    int32_t position, tag, length;
  };
  std::vector<Run> runs;
  for (int32_t p = 0, tag = 0, n = 0; vorn::XTNextTaggedRun(story, &p, 1, 0, &tag, &n) == 1; p += n)
    runs.push_back({p, tag, n});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].position, 0);
  EXPECT_EQ(runs[0].length, 2);
  EXPECT_EQ(runs[0].tag, int32_t(FourCC('N', 'B', 0, 0)));
  EXPECT_EQ(runs[1].position, 5);
  EXPECT_EQ(runs[1].tag, kSpecialCurrentPage);
  EXPECT_EQ(Text()[5], kSpecialUnit);
  // Text inserted beside a tagged unit carries no tag; reading the tag at the selection.
  Insert(6, u"!");
  ASSERT_EQ(vorn::XTSetTextSelection(story, 6, 6, 0), 0);
  int32_t tag = -1;
  ASSERT_EQ(vorn::XTGetCharAttributes(story, 11, &tag, 0), 0);
  EXPECT_EQ(tag, 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 5, 5, 0), 0);
  ASSERT_EQ(vorn::XTGetCharAttributes(story, 11, &tag, 0), 0);
  EXPECT_EQ(tag, kSpecialCurrentPage);
  EXPECT_EQ(vorn::XTInsertSpecialCharacter(story, 99, kSpecialCurrentPage, 0, 0, 0), kErrBadParam);
  EXPECT_EQ(vorn::XTInsertSpecialCharacter(story, 0, 0, 0, 0, 0), kErrBadParam);
  const nlohmann::json specials = Saved()[0]["specialCharacters"];
  ASSERT_EQ(specials.size(), 3u);
  EXPECT_EQ(specials[2]["position"], 5);
  EXPECT_EQ(specials[2]["kind"], "currentPageNumber");
  EXPECT_EQ(specials[0]["kind"], "tag");
  EXPECT_EQ(specials[0]["tag"], "NB..");
}

TEST_F(HostStories, ParagraphsEndWithTheirReturn) {
  Insert(0, u"One\rTwo\r\rFour");
  int32_t count = 0;
  HostHandle runs = 0;
  ASSERT_EQ(vorn::XTGetParagraphRuns(story, &count, &runs), 0);
  ASSERT_EQ(count, 4);
  int32_t size = 0;
  vorn::XTGetHandleSize(runs, &size);
  ASSERT_EQ(size, 4 * kParagraphRunSize9);
  void* p = nullptr;
  vorn::XTLockHandle(runs, &p);
  std::vector<int32_t> fields(size_t(size) / 4);
  std::memcpy(fields.data(), p, size_t(size));
  vorn::XTUnlockHandle(runs);
  vorn::XTDisposeHandle(runs);
  EXPECT_EQ(fields, (std::vector<int32_t>{0, 4, 1, 4, 4, 1, 8, 1, 1, 9, 4, 1}));
  const nlohmann::json saved = Saved()[0];
  EXPECT_EQ(saved["text"], "One\rTwo\r\rFour");
  ASSERT_EQ(saved["paragraphs"].size(), 4u);
  EXPECT_EQ(saved["paragraphs"][3]["start"], 9);
  EXPECT_EQ(saved["paragraphs"][3]["length"], 4);
  ASSERT_EQ(saved["characterRuns"].size(), 1u);
  EXPECT_EQ(saved["characterRuns"][0]["length"], 13);
  EXPECT_EQ(saved["boxes"].size(), 1u);
}

TEST_F(HostStories, AStoryGoesWithItsLastBox) {
  Insert(0, u"x");
  EXPECT_EQ(h->stories().count(), 1u);
  h->stories().RemoveBox(box);
  EXPECT_EQ(h->stories().count(), 0u);
  EXPECT_EQ(vorn::XTInsertText(story, 0, 1, u"x", 0), kErrBadId);
  EXPECT_TRUE(Saved().empty());
}

}  // namespace
