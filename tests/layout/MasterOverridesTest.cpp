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

}  // namespace
}  // namespace vorn::test
