// Master items that a page, or a master based on another master, overrides: the master's copy
// goes and the page's own version stands in its place, for lists of one and of several items.
#include <algorithm>

#include "LayoutDocument.h"

namespace vorn::test {
namespace {

// Master item i: a 10 x 10 square on a 612 x 792 page (its top-left corner at (0, -396) in the
// spread); the item that overrides it stands at the same place, 15 pt wide.
constexpr double kPageTop = -396;
std::array<double, 4> SquareOf(int32_t i, double width) {
  const double left = 20 + 50 * (i % 10), top = 20 + 50 * (i / 10);
  return {left, top, left + width, top + 10};
}

// A frame with its bounds on the page.
FixtureObject& AddFrame(LayoutDocument& doc, int32_t uid, const std::array<double, 4>& onPage) {
  return doc.AddFrame(uid, {onPage[0], onPage[1] + kPageTop, onPage[2], onPage[3] + kPageTop});
}

// Saved bounds (top, left, bottom, right) of boxes, in order.
std::vector<std::vector<double>> BoundsOf(const nlohmann::json& boxes) {
  std::vector<std::vector<double>> out;
  for (const auto& b : boxes) out.push_back(b["bounds"].get<std::vector<double>>());
  std::sort(out.begin(), out.end());
  return out;
}

struct OverrideCase {
  int32_t overridden;  // master items the list names
  bool onMaster;       // the list is a master's, whose page is based on the master with the items
};
void PrintTo(const OverrideCase& c, std::ostream* out) {
  *out << c.overridden << (c.onMaster ? " on a master" : " on a page");
}

class MasterOverrides : public LayoutTest, public ::testing::WithParamInterface<OverrideCase> {};

// Master A holds one item more than the list names. The page (or master B, whose page is based
// on A, and a document page based on B) shows each of A's items once: its own version of those
// it overrides, A's copy of the last.
TEST_P(MasterOverrides, ThePageShowsEachMasterItemOnceItsOwnVersionWhereItOverridesOne) {
  const OverrideCase& c = GetParam();
  const int32_t n = c.overridden;
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  SpreadSpec a = Spread({PageSpec{}});
  std::vector<int32_t> masterItems, items;
  for (int32_t i = 0; i <= n; ++i) {
    const int32_t uid = doc.NextUid();
    // Pages override the item (5157: a count and (item, page) pairs).
    AddFrame(doc, uid, SquareOf(i, 10)).Attr(5157, FixtureData().I32(1).I32(0).I32(0));
    a.items.push_back(uid);
    if (i < n) masterItems.push_back(uid);
  }
  const int32_t masterA = doc.AddLayoutSpread(true, a);
  SpreadSpec overriding = Spread({PageSpec{}});
  overriding.pages[0].appliedMaster = masterA;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t uid = doc.NextUid();
    FixtureObject& frame = AddFrame(doc, uid, SquareOf(i, 15));
    // Every second item names the master item itself too (5156); the others only the list does.
    if (i % 2 == 0) frame.Attr(5156, FixtureData().I32(masterItems[size_t(i)]));
    overriding.items.push_back(uid);
  }
  std::vector<int32_t> pages;
  const int32_t owner = doc.AddLayoutSpread(c.onMaster, overriding, &pages);
  doc.Object(pages[0]).Attr(5124, OverrideListData(masterItems, overriding.items));
  if (c.onMaster) {
    PageSpec onB;
    onB.appliedMaster = owner;
    doc.AddLayoutSpread(false, Spread({onB}));
  }
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  std::vector<std::vector<double>> expected;
  for (int32_t i = 0; i <= n; ++i) {
    const std::array<double, 4> r = SquareOf(i, i < n ? 15 : 10);
    expected.push_back({r[1], r[0], r[3], r[2]});
  }
  std::sort(expected.begin(), expected.end());
  const nlohmann::json layout = SavedLayout();
  if (c.onMaster) {
    EXPECT_EQ(BoundsOf(layout["masterPages"][3]["spreads"][0]["boxes"]), expected) << "master B";
  }
  EXPECT_EQ(BoundsOf(layout["spreads"][0]["boxes"]), expected) << "the document page";
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, MasterOverrides,
                         ::testing::Values(OverrideCase{1, false}, OverrideCase{2, false}, OverrideCase{19, false},
                                           OverrideCase{1, true}, OverrideCase{2, true}, OverrideCase{19, true}),
                         [](const ::testing::TestParamInfo<OverrideCase>& row) {
                           return std::to_string(row.param.overridden) + (row.param.onMaster ? "OnMaster" : "OnPage");
                         });

// ---- Several pages on one master ----

struct PagesCase {
  const char* name;
  int32_t pages;        // of the document spread, each on the one-page master
  double width;         // of a page (20 in pages split the spread over host spreads)
  int32_t overriding;   // the page node that overrides the master's items
  int32_t fromTheLast;  // the flag of preference 1331
};
void PrintTo(const PagesCase& c, std::ostream* out) { *out << c.name; }

class SeveralPagesOnOneMaster : public LayoutTest, public ::testing::WithParamInterface<PagesCase> {};

// A single-sided spread whose pages all carry a copy of the master's items and guide; one page
// overrides them: the first item through its list and its own frame's 5156 both, the second
// through the frame alone, the third and the guide through the list (the guide also through its
// own 5156). Each deletion takes the copy of that page only, and once: every other page keeps
// each copy, and the overriding page shows its own versions alone. (Each deletion once took the
// first copy anywhere in the host spread, so another page lost its copy and the overriding page
// kept its own.)
TEST_P(SeveralPagesOnOneMaster, EachPageShowsEveryMasterItemOnceTheOverridingPageItsOwnVersion) {
  const PagesCase& c = GetParam();
  constexpr int32_t kItems = 3;
  constexpr double kMasterGuide = 100, kOwnGuide = 150;
  LayoutDocument doc;
  doc.SetFacing(false, c.fromTheLast);
  doc.AddLayer(LayerSpec{});
  SpreadSpec master = Spread({SizedPage(c.width, 792, 0, kPageTop)});
  const FixtureData pagesOverride = FixtureData().I32(1).I32(0).I32(0);
  std::vector<int32_t> masterItems;
  for (int32_t i = 0; i < kItems; ++i) {
    masterItems.push_back(doc.NextUid());
    AddFrame(doc, masterItems.back(), SquareOf(i, 10)).Attr(5157, pagesOverride);
  }
  master.items = masterItems;
  const int32_t masterGuide = doc.NextUid();
  master.guides.push_back(GuideSpec{0, kMasterGuide, 0, masterGuide});
  const int32_t a = doc.AddLayoutSpread(true, master);
  doc.Object(masterGuide).Attr(5157, pagesOverride);

  SpreadSpec spread;
  for (int32_t j = 0; j < c.pages; ++j) {
    spread.pages.push_back(SizedPage(c.width, 792, j * c.width, kPageTop));
    spread.pages.back().appliedMaster = a;
  }
  const double x = c.overriding * c.width;
  std::vector<int32_t> own;
  for (int32_t i = 0; i < kItems; ++i) {
    own.push_back(doc.NextUid());
    const std::array<double, 4> r = SquareOf(i, 15);
    FixtureObject& frame = AddFrame(doc, own.back(), {r[0] + x, r[1], r[2] + x, r[3]});
    if (i < 2) frame.Attr(5156, FixtureData().I32(masterItems[size_t(i)]));
  }
  spread.items = own;
  const int32_t ownGuide = doc.NextUid();
  spread.guides.push_back(GuideSpec{c.overriding, x + kOwnGuide, 0, ownGuide});
  std::vector<int32_t> pages;
  doc.AddLayoutSpread(false, spread, &pages);
  doc.Object(ownGuide).Attr(5156, FixtureData().I32(masterGuide));
  doc.Object(pages[size_t(c.overriding)])
      .Attr(5124,
            OverrideListData({masterItems[0], masterItems[2], masterGuide}, {own[0], own[2], ownGuide}));

  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const auto boundsOf = [](double width) {
    std::vector<std::vector<double>> out;
    for (int32_t i = 0; i < kItems; ++i) {
      const std::array<double, 4> r = SquareOf(i, width);
      out.push_back({r[1], r[0], r[3], r[2]});
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  int32_t hostPage = 0;
  const nlohmann::json spreads = SavedLayout()["spreads"];
  for (const auto& hostSpread : spreads) {
    for (size_t k = 0; k < hostSpread["pages"].size(); ++k, ++hostPage) {
      const int32_t node = c.fromTheLast != 0 ? c.pages - 1 - hostPage : hostPage;
      const bool overriding = node == c.overriding;
      SCOPED_TRACE(testing::Message() << "host page " << hostPage << ", page node " << node);
      nlohmann::json boxes = nlohmann::json::array();
      for (const auto& b : hostSpread["boxes"]) {
        if (b["page"] != k) continue;
        EXPECT_EQ(b["fromMaster"], !overriding);
        boxes.push_back(b);
      }
      EXPECT_EQ(BoundsOf(boxes), boundsOf(overriding ? 15 : 10));
      std::vector<double> guides;
      for (const auto& g : hostSpread["pages"][k]["guides"]) guides.push_back(g["position"]);
      EXPECT_EQ(guides, std::vector<double>{overriding ? kOwnGuide : kMasterGuide});
    }
  }
  EXPECT_EQ(hostPage, c.pages);
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SeveralPagesOnOneMaster,
    ::testing::Values(PagesCase{"TwoPagesTheSecondOverrides", 2, 612, 1, 0},
                      PagesCase{"ThreePagesTheMiddleOverrides", 3, 612, 1, 0},
                      PagesCase{"ThreePagesTheFirstOverrides", 3, 612, 0, 0},
                      PagesCase{"MadeFromTheLastTheFirstOverrides", 3, 612, 0, 1},
                      PagesCase{"MadeFromTheLastTheLastOverrides", 3, 612, 2, 1},
                      // 20 in pages: two host spreads, of the first two pages and of the last.
                      PagesCase{"SplitTheSecondOverrides", 3, 1440, 1, 0}),
    [](const ::testing::TestParamInfo<PagesCase>& row) { return row.param.name; });

// A facing master B based on a facing master A: A's items go onto B's pages by where they stand,
// and B's right page overrides the item and the guide A has there (its list names both; its frame
// names its master item too). The copies go from B's right page, once; B's left page keeps A's
// item of the left page.
TEST_F(LayoutTest, AMasterBasedOnAnotherDeletesTheCopiesOnThePageThatOverridesThem) {
  constexpr double kMasterGuide = 100, kOwnGuide = 150;
  LayoutDocument doc;
  doc.SetFacing(true);
  doc.AddLayer(LayerSpec{});
  const FixtureData pagesOverride = FixtureData().I32(1).I32(0).I32(0);
  const auto facing = [] { return Spread({SizedPage(612, 792, -612, kPageTop), SizedPage(612, 792, 0, kPageTop)}); };
  // Page k's frame stands at SquareOf(k) on its page.
  const auto frameOn = [&](int32_t k, int32_t uid, double width) -> FixtureObject& {
    const std::array<double, 4> r = SquareOf(k, width);
    const double x = k == 0 ? -612 : 0;
    return AddFrame(doc, uid, {r[0] + x, r[1], r[2] + x, r[3]});
  };
  SpreadSpec a = facing();
  for (int32_t k = 0; k < 2; ++k) {
    a.items.push_back(doc.NextUid());
    frameOn(k, a.items.back(), 10).Attr(5157, pagesOverride);
  }
  const int32_t masterGuide = doc.NextUid();
  a.guides.push_back(GuideSpec{1, kMasterGuide, 0, masterGuide});
  const int32_t masterA = doc.AddLayoutSpread(true, a);
  doc.Object(masterGuide).Attr(5157, pagesOverride);

  SpreadSpec b = facing();
  for (PageSpec& p : b.pages) p.appliedMaster = masterA;
  const int32_t own = doc.NextUid();
  frameOn(1, own, 15).Attr(5156, FixtureData().I32(a.items[1]));
  b.items.push_back(own);
  const int32_t ownGuide = doc.NextUid();
  b.guides.push_back(GuideSpec{1, kOwnGuide, 0, ownGuide});
  std::vector<int32_t> pages;
  doc.AddLayoutSpread(true, b, &pages);
  doc.Object(ownGuide).Attr(5156, FixtureData().I32(masterGuide));
  doc.Object(pages[1]).Attr(5124, OverrideListData({a.items[1], masterGuide}, {own, ownGuide}));

  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const nlohmann::json masterB = SavedLayout()["masterPages"][3]["spreads"][0];
  ASSERT_EQ(masterB["pages"].size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(testing::Message() << "page " << k);
    nlohmann::json boxes = nlohmann::json::array();
    for (const auto& box : masterB["boxes"])
      if (box["page"] == k) boxes.push_back(box);
    const std::array<double, 4> r = SquareOf(int32_t(k), k == 0 ? 10 : 15);
    EXPECT_EQ(BoundsOf(boxes), (std::vector<std::vector<double>>{{r[1], r[0], r[3], r[2]}}));
    std::vector<double> guides;
    for (const auto& g : masterB["pages"][k]["guides"]) guides.push_back(g["position"]);
    EXPECT_EQ(guides, k == 0 ? std::vector<double>{} : std::vector<double>{kOwnGuide});
  }
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
}

}  // namespace
}  // namespace vorn::test
