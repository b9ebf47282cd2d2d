// The item walk on the real InDesign files: every spread and master spread of every readable
// sample walked without damage, with the items their companions show.
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

struct SampleItems {
  const char* file;
  int32_t boxes, text, lines, groups, guides;
};

// xmpsdk_BlueSquare.pdf draws one square with a stroke and no text; blerchin_resume.pdf holds
// 13 blocks of text and three rules (513, 508.8 and 513 pt long); the business card's JPEG shows
// its front (a background, a logo of four shapes and a line of text), the back has a framed
// text, a logo, a divider line and a group of three shapes; railsgirlshh_logo.png shows a heart
// of ten squares (a group inside the logo's group) on a red page with two lines of text; the
// grefel IDML exports hold two text frames (4-4) and a coloured rectangle with two text frames
// on the master (7-7). The portfolio and the brochure have no companion: their counts are the
// frames their spreads list.
const SampleItems kSamples[] = {
    {"xmpsdk_BlueSquare.indd", 1, 0, 0, 0, 12},
    {"blerchin_resume.indd", 16, 13, 3, 0, 3},
    {"anitah_business_card.indd", 19, 4, 1, 1, 13},
    {"railsgirlshh_logo.indd", 13, 4, 0, 2, 0},
    {"grefel_4-4_Tabellen.indd", 2, 2, 0, 0, 0},
    {"grefel_7-7_Mustervorlagen.indd", 3, 2, 0, 0, 0},
    {"grefel_10-5_LookAroundAssertions-CS4.indd", 2, 2, 0, 0, 0},
    {"anitah_portfolio.indd", 45, 21, 1, 0, 2},
    {"tinananzala_trifold_brochure.indd", 38, 29, 3, 0, 1},
};

std::vector<uint8_t> LoadSample(const std::string& name) {
  std::ifstream in(SamplesDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleWalk : public ItemWalkTest, public ::testing::WithParamInterface<SampleItems> {};

TEST_P(SampleWalk, EverySpreadIsWalkedWithoutDamage) {
  VORN_REQUIRE_SAMPLES();
  const SampleItems& s = GetParam();
  ConversionContext& ctx = ReadModel(LoadSample(s.file));
  ASSERT_EQ(ctx.problemFlags.salvage, 0);
  for (const SpreadRecord* m = ctx.documentLists.masterSpreads; m != nullptr; m = m->next) Walk(ctx, m->uid, true);
  for (const SpreadRecord* d = ctx.documentLists.spreads; d != nullptr; d = d->next) Walk(ctx, d->uid);
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
  EXPECT_FALSE(ctx.problems.damaged);
  int32_t text = 0, lines = 0;
  for (const SeenBox& b : sink.boxes) {
    text += b.box.contentType == kContentText ? 1 : 0;
    lines += b.box.shapeType == kShapeLine ? 1 : 0;
    // Every box lies on or near its spread, upright and finite.
    EXPECT_TRUE(std::isfinite(b.Left()) && std::isfinite(b.Bottom())) << b.uid;
    if (b.box.shapeType != kShapeLine) EXPECT_LE(b.box.bounds.top, b.box.bounds.bottom) << b.uid;
    EXPECT_GT(b.Right(), -3000) << b.uid;
    EXPECT_LT(b.Left(), 3000) << b.uid;
  }
  EXPECT_EQ(int32_t(sink.boxes.size()), s.boxes);
  EXPECT_EQ(text, s.text);
  EXPECT_EQ(lines, s.lines);
  EXPECT_EQ(int32_t(sink.groups.size()), s.groups);
  EXPECT_EQ(int32_t(sink.guides.size()), s.guides);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleWalk, ::testing::ValuesIn(kSamples), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
}  // namespace vorn::test
