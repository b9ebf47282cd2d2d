// Edits of a story's text: the units and their per-unit formats and tags stay right through any
// mix of insertions and erasures, and a pass of insertions (or erasures) over a story at
// increasing (or decreasing) positions copies a number of units linear in the story, as a host's
// text store does, not the rest of the story at every edit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Public/HostWrappers.h"
#include "hostsim/Stories.h"
#include "support/BoundHost.h"

namespace {

using namespace hostapi;
using hostsim::GapArray;

// One edit: insert `units` at `at`, or (units empty) erase [at, end).
struct Edit {
  size_t at;
  size_t end;
  std::u16string units;
};

void Apply(const Edit& e, GapArray<char16_t>* gap, std::u16string* plain) {
  if (e.units.empty()) {
    gap->erase(e.at, e.end);
    plain->erase(e.at, e.end - e.at);
  } else {
    gap->insert(e.at, e.units.begin(), e.units.end());
    plain->insert(e.at, e.units);
  }
}

TEST(GapArray, EditsGiveTheUnitsAPlainStringGives) {
  const std::vector<std::vector<Edit>> scripts = {
      {{0, 0, u"abc"}, {3, 0, u"d"}, {0, 0, u"x"}, {2, 0, u"yy"}},            // end, start, middle
      {{0, 0, u"abcdef"}, {1, 3, u""}, {0, 1, u""}, {3, 0, u"Z"}, {0, 4, u""}},  // erase to empty
      {{0, 0, u"0123456789"}, {8, 0, u"a"}, {2, 0, u"b"}, {11, 0, u"c"}, {5, 9, u""}},  // back and forth
      {{0, 0, std::u16string(40, u'q')}, {20, 0, std::u16string(30, u'r')}, {0, 0, u"s"}},  // grows
  };
  for (size_t i = 0; i < scripts.size(); ++i) {
    GapArray<char16_t> gap;
    std::u16string plain;
    for (const Edit& e : scripts[i]) {
      Apply(e, &gap, &plain);
      ASSERT_EQ(gap.str(), plain) << "script " << i;
      ASSERT_EQ(gap.size(), plain.size());
      for (size_t p = 0; p < plain.size(); ++p) ASSERT_EQ(gap[p], plain[p]) << "script " << i << " unit " << p;
    }
  }
}

TEST(GapArray, RandomEditsAgreeWithAPlainString) {
  std::mt19937 random(12345);
  GapArray<char16_t> gap;
  std::u16string plain;
  for (int step = 0; step < 3000; ++step) {
    const size_t at = plain.empty() ? 0 : random() % (plain.size() + 1);
    if (random() % 3 == 0 && at < plain.size()) {
      Apply({at, at + 1 + random() % std::min<size_t>(plain.size() - at, 5), u""}, &gap, &plain);
    } else {
      Apply({at, at, std::u16string(1 + random() % 4, char16_t(u'a' + step % 26))}, &gap, &plain);
    }
    ASSERT_EQ(gap.str(), plain) << "step " << step;
  }
  // Writes through the index and through iterators land on the right units.
  std::fill(gap.begin() + 2, gap.begin() + 5, u'#');
  plain.replace(2, 3, u"###");
  gap[0] = u'!';
  plain[0] = u'!';
  EXPECT_EQ(gap.str(), plain);
  EXPECT_TRUE(gap == std::u16string_view(plain));
  EXPECT_EQ(std::u16string(gap.begin(), gap.end()), plain);
}

TEST(GapArray, InsertsAtIncreasingPositionsCopyTheUnitsOnce) {
  constexpr size_t kLength = 100000;
  constexpr size_t kInserts = 5000;
  GapArray<uint32_t> units;
  units.insert(0, kLength, 7u);
  const uint64_t before = units.unitsMoved();
  for (size_t i = 0; i < kInserts; ++i) units.insert(i * (kLength / kInserts) + i, 1, 9u);
  // Moving the whole rest of the array each time would copy about kInserts * kLength / 2 units.
  EXPECT_LE(units.unitsMoved() - before, 3 * (kLength + kInserts)) << "a copy into a larger store, and one pass";
  ASSERT_EQ(units.size(), kLength + kInserts);
  for (size_t i = 0; i < kInserts; ++i) EXPECT_EQ(units[i * (kLength / kInserts) + i], 9u) << i;
  EXPECT_EQ(units[1], 7u);
}

// Through the host's functions, as the plug-in numbers a long story: a tab inserted at the start
// of every paragraph, between reads and format changes of the units around it.
class HostStoryEdits : public ::testing::Test {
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
    hostsim::HostBox& b = h->boxes().AddBox();
    b.document = doc;
    b.record.contentKind = kContentText;
    ASSERT_EQ(vorn::XTGetBoxText(b.id, &story, nullptr, nullptr, nullptr), 0);
  }
  const hostsim::HostStory& Story() { return *h->stories().ById(story); }

  vorn::test::BoundHost h;
  int32_t doc = 0;
  int32_t story = 0;
};

TEST_F(HostStoryEdits, ATabBeforeEveryParagraphCostsTheStoryOnce) {
  constexpr int32_t kParagraphs = 3000;
  const std::u16string paragraph = u"Numbered paragraph\r";
  std::u16string text;
  for (int32_t i = 0; i < kParagraphs; ++i) text += paragraph;
  ASSERT_EQ(vorn::XTInsertText(story, 0, int32_t(text.size()), text.data(), 0), 0);
  const uint64_t before = Story().UnitsMoved();
  const int32_t stride = int32_t(paragraph.size()) + 1;
  for (int32_t i = 0; i < kParagraphs; ++i) {
    const int32_t at = i * stride;
    ASSERT_EQ(vorn::XTSetTextSelection(story, at, at, 0), 0);
    HostCharRecord around{};
    ASSERT_EQ(vorn::XTGetCharAttributes(story, 0, &around, 0), 0);
    ASSERT_EQ(vorn::XTInsertText(story, at, 1, u"\t", 0), 0);
    ASSERT_EQ(vorn::XTSetTextSelection(story, at, at + 1, 0), 0);
    ASSERT_EQ(vorn::XTSetCharAttribute(story, kAttrStyle, 1), 0);
  }
  const hostsim::HostStory& s = Story();
  const size_t length = text.size() + kParagraphs;
  ASSERT_EQ(size_t(s.length()), length);
  // Four arrays, each copied into a larger store once and passed over once; the old way moved the rest of each at every insertion,
  // about 4 * kParagraphs * length / 2 units.
  EXPECT_LE(s.UnitsMoved() - before, 4 * 3 * length);
  for (int32_t i = 0; i < kParagraphs; ++i) {
    const size_t at = size_t(i * stride);
    ASSERT_EQ(s.text[at], u'\t') << i;
    ASSERT_EQ(s.charFormats[s.charFormat[at]].record.styleBits, 1) << "the tab got its style, " << i;
    ASSERT_EQ(s.charFormats[s.charFormat[at + 1]].record.styleBits, 0) << "the text after it kept its own, " << i;
    ASSERT_EQ(s.text[at + paragraph.size()], u'\r') << i;
  }
  EXPECT_EQ(s.paraFormat[0], s.paraFormat[length - 1]);

  // Erasing the tabs again from the end backwards is a pass too, and gives the text back.
  const uint64_t beforeErasing = s.UnitsMoved();
  for (int32_t i = kParagraphs - 1; i >= 0; --i)
    ASSERT_EQ(vorn::XTDeleteText(story, i * stride, i * stride + 1), 0);
  EXPECT_LE(Story().UnitsMoved() - beforeErasing, 4 * length);
  EXPECT_EQ(Story().text.str(), text);
}

}  // namespace
