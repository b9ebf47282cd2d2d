// Positions of a story's text as read, moved past the units the builder inserted and deleted
// while it formatted the story: the kept shifts answer what the edits, applied one after another,
// do to every position, in any order of edits.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Common/ReadInDesign/Stories.h"

namespace vorn::test {
namespace {

struct Edit {
  int32_t position;
  int32_t delta;
};

// Each edit in its turn: an insertion at p moves the positions after p up, a deletion at p those
// after p down.
int32_t ShiftedOneByOne(const std::vector<Edit>& edits, int32_t position) {
  for (const Edit& e : edits)
    if (position > e.position) position += e.delta;
  return position;
}

class TextEdits : public ::testing::Test {
 protected:
  void TearDown() override { FreeMemHandleAndNull(&ctx_.storyLists.textEdits); }

  void Note(std::vector<Edit>* edits, int32_t position, int32_t delta) {
    edits->push_back({position, delta});
    NoteTextEdit(&ctx_, position, delta);
  }

  void ExpectEveryPosition(const std::vector<Edit>& edits, int32_t length, const char* what) {
    for (int32_t p = -2; p <= length + 2; ++p)
      ASSERT_EQ(ShiftByTextEdits(&ctx_, p), ShiftedOneByOne(edits, p)) << what << ", position " << p;
  }

  ConversionContext ctx_;
};

TEST_F(TextEdits, CasesAsTheNumberingMakesThem) {
  struct Case {
    const char* what;
    std::vector<Edit> edits;
  };
  const Case cases[] = {
      {"none", {}},
      {"a tab at the start of every paragraph", {{0, 1}, {5, 1}, {10, 1}, {15, 1}}},
      {"a character 4 removed, then the tab", {{4, -1}, {4, 1}, {9, 1}}},
      {"returns and tabs at the end removed", {{0, 1}, {12, -1}, {11, -1}, {10, -1}}},
      {"two tabs at one place", {{3, 1}, {3, 1}, {3, -1}}},
      {"an edit before earlier ones", {{10, 1}, {20, 1}, {2, 1}, {2, -1}, {15, -1}}},
      {"deletions that meet", {{5, -1}, {5, -1}, {4, -1}, {8, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<Edit> edits;
    for (const Edit& e : c.edits) Note(&edits, e.position, e.delta);
    ExpectEveryPosition(edits, 30, c.what);
    FreeMemHandleAndNull(&ctx_.storyLists.textEdits);
  }
}

// Random edits, in order and out of order, against applying them one by one.
TEST_F(TextEdits, AnyOrderOfEditsGivesWhatTheEditsInTurnGive) {
  std::mt19937 random(2024);
  for (int round = 0; round < 200; ++round) {
    std::vector<Edit> edits;
    int32_t length = 40;
    const bool ascending = round % 2 == 0;
    int32_t at = 0;
    for (int i = 0; i < 30; ++i) {
      const int32_t position =
          ascending ? (at += int32_t(random() % 3)) : int32_t(random() % uint32_t(length + 1));
      const int32_t delta = random() % 3 == 0 && length > 0 ? -1 : 1;
      Note(&edits, std::min(position, length), delta);
      length += delta;
    }
    ExpectEveryPosition(edits, length + 30, ascending ? "ascending" : "any order");
    FreeMemHandleAndNull(&ctx_.storyLists.textEdits);
    if (HasFatalFailure()) return;
  }
}

// The numbering's edits come in the order of the text: each is kept in one entry at the end, so
// the shifts stay one entry per place edited.
TEST_F(TextEdits, EditsInTextOrderAddOneEntryEach) {
  std::vector<Edit> edits;
  for (int32_t paragraph = 0; paragraph < 1000; ++paragraph) Note(&edits, paragraph * 10, 1);
  EXPECT_EQ(MemHandleCount(ctx_.storyLists.textEdits), 1000);
  ExpectEveryPosition(edits, 10000, "a tab at the start of 1000 paragraphs");
}

}  // namespace
}  // namespace vorn::test
