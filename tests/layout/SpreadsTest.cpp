// Document spreads: pages inserted spread by spread, their sides, sizes, margins, masters and
// sections; refused pages, page records the host does not know, and a cancel.
#include <chrono>
#include <functional>

#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "LayoutDocument.h"
#include "Public/HostWrappers.h"

namespace vorn::test {
namespace {

class Spreads : public LayoutTest {
 protected:
  // Sides of the saved document's pages, spread by spread.
  std::vector<std::vector<std::string>> Sides() {
    std::vector<std::vector<std::string>> out;
    const nlohmann::json spreads = SavedLayout()["spreads"];
    for (const auto& s : spreads) {
      out.emplace_back();
      for (const auto& p : s["pages"]) out.back().push_back(p["side"]);
    }
    return out;
  }
  std::vector<nlohmann::json> Pages() {
    std::vector<nlohmann::json> out;
    const nlohmann::json spreads = SavedLayout()["spreads"];
    for (const auto& s : spreads)
      for (const auto& p : s["pages"]) out.push_back(p);
    return out;
  }
  static PageSpec Page(double tx) {
    PageSpec p;
    p.tx = tx;
    return p;
  }
};

TEST_F(Spreads, FacingSpreadsGetTheirPagesOnTheirSides) {
  LayoutDocument doc;
  doc.AddLayer(LayerSpec{});
  doc.AddLayoutSpread(true, Spread({Page(-612), Page(0)}));
  doc.AddLayoutSpread(false, Spread({Page(0)}));
  doc.AddLayoutSpread(false, Spread({Page(-612), Page(0), Page(612)}));  // a gatefold
  doc.AddLayoutSpread(false, Spread({Page(-1224), Page(-612), Page(0), Page(612)}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  EXPECT_EQ(Sides(), (std::vector<std::vector<std::string>>{
                         {"right"}, {"left", "right", "right"}, {"left", "left", "right", "right"}}));
  for (const nlohmann::json& p : Pages()) {
    EXPECT_EQ(p["width"], 612.0);
    EXPECT_EQ(p["height"], 792.0);
  }
  // The items of the gatefold's spread are placed from its first page, one page left of the spine.
  EXPECT_EQ(ctx.currentPageRecord[0], 3);
  EXPECT_EQ(ctx.pageOrigin.x, 1224.0 * 65536);
  EXPECT_EQ(ctx.hostPageOrigin.x, -1224.0 * 65536);
}

TEST_F(Spreads, PagesOfAnotherSizeThanTheirMasterKeepTheirItemsInPlace) {
  // A poster: 864 x 1224 pt pages on a 1080 x 1440 pt master. Each item stands 100 pt from the
  // top-left corner of its own page.
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  const PageSpec masterPage = SizedPage(1080, 1440, -540, -720);
  SpreadSpec master = Spread({masterPage});
  master.rectangles = {{-440, -620, -340, -520}};
  const int32_t masterUid = doc.AddLayoutSpread(true, master);
  PageSpec posterPage = SizedPage(864, 1224, -432, -612);
  posterPage.appliedMaster = masterUid;
  SpreadSpec poster = Spread({posterPage});
  poster.rectangles = {{-332, -512, -232, -412}};
  doc.AddLayoutSpread(false, poster);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const nlohmann::json layout = SavedLayout();
  EXPECT_EQ(layout["pageWidth"], 864.0);
  EXPECT_EQ(layout["pageHeight"], 1224.0);
  const nlohmann::json onMaster = layout["masterPages"][2]["spreads"][0]["boxes"];
  ASSERT_EQ(onMaster.size(), 1u);
  EXPECT_EQ(onMaster[0]["bounds"], nlohmann::json({100.0, 100.0, 200.0, 200.0}));
  const nlohmann::json onPage = layout["spreads"][0]["boxes"];
  ASSERT_EQ(onPage.size(), 2u);  // the master's copy, then the page's own
  EXPECT_EQ(onPage[0]["fromMaster"], true);
  EXPECT_EQ(onPage[0]["bounds"], nlohmann::json({100.0, 100.0, 200.0, 200.0}));
  EXPECT_EQ(onPage[1]["bounds"], nlohmann::json({100.0, 100.0, 200.0, 200.0}));
  EXPECT_EQ(onPage[1]["page"], 0);
}

// A page whose bounds start right of its transform's origin (a page made narrower from its right
// edge keeps its right where it was: a real sheet's page runs from 180 to 792 pt in its own
// coordinates): its items stand where they stand on it, not that far further right.
TEST_F(Spreads, APagesItemsArePlacedFromItsLeftEdgeWhereverItsBoundsStart) {
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  PageSpec page = SizedPage(612, 792, -486, -396);
  page.left = 180;  // the page spans -306 to 306 in its spread
  SpreadSpec spread = Spread({page});
  spread.rectangles = {{-288, -346, -188, -246}};
  doc.AddLayoutSpread(false, spread);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const nlohmann::json boxes = SavedLayout()["spreads"][0]["boxes"];
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["bounds"], nlohmann::json({50.0, 18.0, 150.0, 118.0}));
  EXPECT_EQ(boxes[0]["page"], 0);
}

TEST_F(Spreads, TheFirstSpreadOfTwoPagesInsertsOnlyItsSecond) {
  LayoutDocument doc;
  doc.AddLayoutSpread(true, Spread({Page(-612), Page(0)}));
  doc.AddLayoutSpread(false, Spread({Page(-612), Page(0)}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTInsertPages>(), 1u);
  EXPECT_EQ(Sides(), (std::vector<std::vector<std::string>>{{"right", "right"}}));
  EXPECT_EQ(ctx.pageOrigin.x, 612.0 * 65536);
}

// Five pages of 20 x 10 in side by side in one spread, each with a rectangle 100 pt from its
// top-left corner (10 pt wider on each page than on the one before).
// `more` may add items of its own to the wide spread.
LayoutDocument WideSpreadDocument(const std::function<void(LayoutDocument&, SpreadSpec&)>& more = nullptr) {
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  SpreadSpec wide;
  for (int k = 0; k < 5; ++k) {
    const double tx = -3600 + k * 1440.0;
    wide.pages.push_back(SizedPage(1440, 720, tx, -360));
    wide.rectangles.push_back({tx + 100, -260, tx + 200 + 10 * k, -160});
  }
  if (more) more(doc, wide);
  doc.AddLayoutSpread(true, Spread({SizedPage(1440, 720, -720, -360)}));
  doc.AddLayoutSpread(false, wide);
  return doc;
}

TEST_F(Spreads, WidePagesStartANewHostSpreadBeforeItPassesFortyEightInches) {
  LayoutDocument doc = WideSpreadDocument();
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  // Two pages of 40 in make a host spread; a third would pass 48 in and starts the next one.
  EXPECT_EQ(Sides(),
            (std::vector<std::vector<std::string>>{{"single", "single"}, {"single", "single"}, {"single"}}));
  std::vector<std::string> labels;
  for (const nlohmann::json& p : Pages()) {
    EXPECT_EQ(p["width"], 1440.0);
    EXPECT_EQ(p["height"], 720.0);
    labels.push_back(p["label"]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(log().find("XTInsertPages"), std::string::npos) << log();
  // The first host spread's pages hold their own rectangles.
  const nlohmann::json first = SavedLayout()["spreads"][0]["boxes"];
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0]["page"], 0);
  EXPECT_EQ(first[0]["bounds"], nlohmann::json({100.0, 100.0, 200.0, 200.0}));
  EXPECT_EQ(first[1]["page"], 1);
  EXPECT_EQ(first[1]["bounds"], nlohmann::json({100.0, 100.0, 200.0, 210.0}));
}

// The items of a spread whose pages are split over several host spreads go onto the host spread
// of their own page (they once all went to the first one, off its pages, far right on its
// pasteboard).
TEST_F(Spreads, ItemsOfAWideSpreadStayOnTheirPagesWhenItsPagesAreSplit) {
  LayoutDocument doc = WideSpreadDocument();
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const nlohmann::json spreads = SavedLayout()["spreads"];
  std::vector<std::pair<int, int>> places;  // (host spread, page in it) of each box
  std::vector<double> widths;
  for (size_t sp = 0; sp < spreads.size(); ++sp)
    for (const auto& b : spreads[sp]["boxes"]) {
      places.emplace_back(int(sp), b["page"].is_number() ? b["page"].get<int>() : -1);
      widths.push_back(b["bounds"][3].get<double>() - b["bounds"][1].get<double>());
      EXPECT_EQ(b["bounds"][0], 100.0);
      EXPECT_EQ(b["bounds"][1], 100.0);
    }
  EXPECT_EQ(widths, (std::vector<double>{100, 110, 120, 130, 140}));
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
}

// Where a group of a split spread stands is found by entering each group once: four groups that
// each list all four (and a frame) once took hours, as every path to a group, down to the depth
// limit, was entered again.
TEST_F(Spreads, GroupsThatListEachOtherAreEnteredOnceWhenASpreadIsSplit) {
  constexpr int32_t kGroups = 4;
  LayoutDocument doc = WideSpreadDocument([](LayoutDocument& d, SpreadSpec& wide) {
    std::vector<int32_t> groups, frames;
    for (int32_t i = 0; i < kGroups; ++i) groups.push_back(d.NextUid());
    // The frames stand on the fourth page (the second host spread's second), 30 pt apart.
    const double left = -3600 + 3 * 1440.0 + 100;
    for (int32_t i = 0; i < kGroups; ++i) {
      frames.push_back(d.NextUid());
      d.AddFrame(frames.back(), {left + 30 * i, -260, left + 30 * i + 20, -240});
    }
    for (int32_t i = 0; i < kGroups; ++i) {
      std::vector<int32_t> members = groups;
      members.push_back(frames[size_t(i)]);
      d.AddGroup(groups[size_t(i)], members);
    }
    wide.items.push_back(groups[0]);
  });
  ConversionContext& ctx = Prepare(doc);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Build(ctx), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  const nlohmann::json spreads = SavedLayout()["spreads"];
  ASSERT_EQ(spreads.size(), 3u);
  std::vector<double> lefts;  // the frames of the groups, on the second host spread's second page
  for (const auto& b : spreads[1]["boxes"])
    if (b["kind"] != "group" && b["bounds"][0] == 100.0 && b["bounds"][2] == 120.0) {
      EXPECT_EQ(b["page"], 1);
      lefts.push_back(b["bounds"][1]);
    }
  std::sort(lefts.begin(), lefts.end());
  EXPECT_EQ(lefts, (std::vector<double>{100, 130, 160, 190}));
}

TEST_F(Spreads, EveryHostSpreadOfASpreadWiderThanFortyEightInchesIsSetUpAndHoldsItsItems) {
  // Five pages of 20 in side by side: host spreads of two, two and one page. Every page has the
  // master (and its item) and margins; each page's item stands on its own page.
  constexpr double kWidth = 20 * 72, kHeight = 10 * 72;
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  SpreadSpec master = Spread({SizedPage(kWidth, kHeight, 0, -kHeight / 2)});
  master.rectangles = {{10, -kHeight / 2 + 10, 20, -kHeight / 2 + 20}};
  const int32_t masterUid = doc.AddLayoutSpread(true, master);
  std::vector<PageSpec> pages;
  SpreadSpec wide;
  for (int i = 0; i < 5; ++i) {
    PageSpec p = SizedPage(kWidth, kHeight, i * kWidth, -kHeight / 2);
    p.appliedMaster = masterUid;
    p.margins = {36, 36, 36, 36};
    wide.pages.push_back(p);
    const double left = i * kWidth + 100 + i, top = -kHeight / 2 + 100;
    wide.rectangles.push_back({left, top, left + 100, top + 100});
  }
  doc.AddLayoutSpread(false, wide);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const nlohmann::json spreads = SavedLayout()["spreads"];
  ASSERT_EQ(spreads.size(), 3u);
  int32_t page = 0;
  for (size_t s = 0; s < spreads.size(); ++s) {
    const nlohmann::json& spread = spreads[s];
    std::vector<nlohmann::json> own, fromMaster;
    for (const nlohmann::json& b : spread["boxes"]) (b["fromMaster"] == true ? fromMaster : own).push_back(b);
    ASSERT_EQ(own.size(), spread["pages"].size()) << s;
    ASSERT_EQ(fromMaster.size(), spread["pages"].size()) << s;
    for (size_t k = 0; k < own.size(); ++k, ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page + 1);
      EXPECT_EQ(spread["pages"][k]["master"], "A-Master");
      EXPECT_EQ(spread["pages"][k]["margins"]["top"], 36.0);
      EXPECT_EQ(own[k]["page"], k);
      EXPECT_EQ(own[k]["bounds"], nlohmann::json({100.0, 100.0 + page, 200.0, 200.0 + page}));
      const auto copy = std::find_if(fromMaster.begin(), fromMaster.end(),
                                     [k](const nlohmann::json& b) { return b["page"] == k; });
      ASSERT_NE(copy, fromMaster.end());
      EXPECT_EQ((*copy)["bounds"], nlohmann::json({10.0, 10.0, 20.0, 20.0}));
    }
  }
  EXPECT_EQ(page, 5);
}

struct PairingCase {
  const char* name;
  int32_t pages;
  double width;
  size_t hostSpreads;
};
void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }

class PagesFromTheLast : public Spreads, public ::testing::WithParamInterface<PairingCase> {};

// With the flag of preference 1331 the host pages of a single-sided spread are made from its last
// page: each host page carries the master, margins, items and guides of the same page node (the
// items and guides once went from the first, so that a page's rectangle stood on a host page with
// another page's master and margins).
TEST_P(PagesFromTheLast, EachHostPageCarriesOnePagesMasterMarginsItemsAndGuides) {
  const PairingCase& c = GetParam();
  LayoutDocument doc;
  doc.SetFacing(false, 1);
  doc.AddLayer(LayerSpec{});
  SpreadSpec spread;
  for (int32_t j = 0; j < c.pages; ++j) {
    SpreadSpec master = Spread({SizedPage(c.width, 720, 0, -360)});
    master.name = {"M", std::to_string(j)};
    PageSpec page = SizedPage(c.width, 720, j * c.width, -360);
    page.appliedMaster = doc.AddLayoutSpread(true, master);
    page.margins = {10.0 + j, 36, 36, 36};
    spread.pages.push_back(page);
    const double left = j * c.width + 100 + j;
    spread.rectangles.push_back({left, -260, left + 50, -210});
    spread.guides.push_back(GuideSpec{j, j * c.width + 200 + j, 0});
  }
  doc.AddLayoutSpread(false, spread);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const nlohmann::json spreads = SavedLayout()["spreads"];
  ASSERT_EQ(spreads.size(), c.hostSpreads);
  std::vector<int32_t> order;  // the page node each host page was made for, by its margin
  for (const auto& hostSpread : spreads) {
    for (size_t k = 0; k < hostSpread["pages"].size(); ++k) {
      const nlohmann::json& page = hostSpread["pages"][k];
      const int32_t j = int32_t(page["margins"]["left"].get<double>()) - 10;
      SCOPED_TRACE(testing::Message() << "page node " << j);
      order.push_back(j);
      EXPECT_EQ(page["master"], "M-" + std::to_string(j));
      ASSERT_EQ(page["guides"].size(), 1u);
      EXPECT_EQ(page["guides"][0]["position"], 200.0 + j);
      std::vector<double> lefts;
      for (const auto& b : hostSpread["boxes"])
        if (b["page"] == k && b["fromMaster"] != true) lefts.push_back(b["bounds"][1]);
      EXPECT_EQ(lefts, std::vector<double>{100.0 + j});
    }
  }
  std::vector<int32_t> fromTheLast;
  for (int32_t j = c.pages - 1; j >= 0; --j) fromTheLast.push_back(j);
  EXPECT_EQ(order, fromTheLast);
}

INSTANTIATE_TEST_SUITE_P(Spreads, PagesFromTheLast,
                         ::testing::Values(PairingCase{"TwoPages", 2, 612, 1},
                                           PairingCase{"FiveWidePagesSplit", 5, 1440, 3}),
                         [](const ::testing::TestParamInfo<PairingCase>& row) { return row.param.name; });

TEST_F(Spreads, PagesTakeTheirMarginsColumnsAndMasters) {
  LayoutDocument doc;
  doc.SetFacing(false);
  SpreadSpec master = Spread({PageSpec{}});
  master.name = {"B", "Body"};
  const int32_t body = doc.AddLayoutSpread(true, master);
  PageSpec withBody = Page(-306);
  withBody.margins = {36, 36, 36, 36};
  withBody.columnValues = 2;
  withBody.gutter = 24;
  withBody.appliedMaster = body;
  PageSpec without = Page(-306);
  without.appliedMaster = 0;
  PageSpec unknown = without;
  unknown.appliedMaster = 999;  // names no master spread: the page keeps what it has
  doc.AddLayoutSpread(false, Spread({withBody}));
  doc.AddLayoutSpread(false, Spread({without}));
  doc.AddLayoutSpread(false, Spread({unknown}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  const std::vector<nlohmann::json> pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0]["master"], "B-Body");
  EXPECT_EQ(pages[0]["margins"]["left"], 36.0);
  EXPECT_EQ(pages[0]["columns"], 1);
  EXPECT_EQ(pages[0]["gutter"], 24.0);
  EXPECT_EQ(pages[1]["master"], nullptr);  // no master: the blank single-sided one
  EXPECT_EQ(pages[2]["master"], nullptr);  // inserted blank, no master found to apply
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTApplyMaster>(), 2u);
}

// A page setting the host does not take: what the page holds, and what the host page gets.
struct LimitCase {
  const char* name;
  int32_t columnValues;
  double gutter;
  std::vector<double> margins;  // left, top, right, bottom
  int32_t columns;
  double hostGutter;
  std::vector<double> hostMargins;  // top, bottom, left, right
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class PageLimits : public Spreads, public ::testing::WithParamInterface<LimitCase> {};

// The first page of each spread (and the single-sided master's page) holds the setting; the page
// beside it in its spread keeps its own.
TEST_P(PageLimits, BecomeTheNearestTheHostTakesAndTheOtherPagesKeepTheirs) {
  const LimitCase& c = GetParam();
  LayoutDocument doc;
  doc.SetFacing(false);
  PageSpec beyond = Page(-612);
  beyond.columnValues = c.columnValues;
  beyond.gutter = c.gutter;
  beyond.margins = c.margins;
  PageSpec other = Page(0);
  other.margins = {18, 18, 18, 18};
  other.columnValues = 6;
  other.gutter = 9;
  doc.AddLayoutSpread(true, Spread({beyond, other}));
  doc.AddLayoutSpread(false, Spread({beyond, other}));
  doc.AddLayoutSpread(false, Spread({beyond}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  std::vector<nlohmann::json> pages = Pages();
  pages.insert(pages.begin(), SavedLayout()["masterPages"][2]["spreads"][0]["pages"][0]);
  ASSERT_EQ(pages.size(), 4u);
  for (size_t i : {0, 1, 3}) {
    const nlohmann::json& p = pages[i];
    EXPECT_EQ(p["columns"], c.columns) << i;
    EXPECT_EQ(p["gutter"], c.hostGutter) << i;
    const double margins[4] = {p["margins"]["top"], p["margins"]["bottom"], p["margins"]["left"],
                               p["margins"]["right"]};
    for (size_t m = 0; m < 4; ++m) EXPECT_NEAR(margins[m], c.hostMargins[m], 0.001) << i << " " << m;
  }
  EXPECT_EQ(pages[2]["margins"]["left"], 18.0);
  EXPECT_EQ(pages[2]["columns"], 3);
  EXPECT_EQ(pages[2]["gutter"], 9.0);
  size_t logged = 0;
  for (size_t at = log().find("host's limits"); at != std::string::npos; at = log().find("host's limits", at + 1))
    ++logged;
  EXPECT_EQ(logged, 1u) << "once per document";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PageLimits,
    ::testing::Values(LimitCase{"FortyColumns", 80, 12, {36, 36, 36, 36}, 30, 12, {36, 36, 36, 36}},
                      LimitCase{"WideGutter", 4, 400, {36, 36, 36, 36}, 2, 288, {36, 36, 36, 36}},
                      LimitCase{"MarginsPastThePage", 2, 12, {-10, 500, 400, 400}, 1, 12, {500, 292, 0, 400}}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

struct SectionCase {
  const char* what;
  const char* prefix;
  const char* marker;
  int32_t start;
  int32_t style;
  bool atThirdPage;
  std::vector<std::string> labels;
};

class Sections : public Spreads, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(Sections, StartWhereTheirPageIsOrOnThePageOneWithNumberingOfTheirOwn) {
  const SectionCase& c = GetParam();
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  std::vector<int32_t> pages;
  doc.AddLayoutSpread(false, Spread({Page(-306), Page(306)}));
  doc.AddLayoutSpread(false, Spread({Page(-306), Page(306)}), &pages);
  doc.AddSectionData(c.prefix, c.marker, c.atThirdPage ? pages[0] : 0, c.start, c.style);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  std::vector<std::string> labels;
  for (const nlohmann::json& p : Pages()) labels.push_back(p["label"]);
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTStartSection>(), c.labels[0] == "1" && !c.atThirdPage ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Sections,
    ::testing::Values(
        SectionCase{"plain", "", "", 1, 19477, false, {"1", "2", "3", "4"}},
        SectionCase{"start5", "", "", 5, 19477, false, {"5", "6", "7", "8"}},
        SectionCase{"prefixCut", "Chapter", "", 1, 19478, false, {"ChapI", "ChapII", "ChapIII", "ChapIV"}},
        SectionCase{"marker", "", "x", 1, 19481, false, {"a", "b", "c", "d"}},
        SectionCase{"third", "A-", "", 7, 19479, true, {"1", "2", "A-vii", "A-viii"}},
        SectionCase{"otherCode", "", "", 3, 12345, true, {"1", "2", "3", "4"}}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(Spreads, ARefusedPageEndsItsSpreadsPagesAndTheOthersGoOn) {
  // Facing pages 20 in wide: a third page would make a spread of 60 in, which the host refuses.
  LayoutDocument doc;
  PageSpec wide;
  wide.width = 20 * 72;
  wide.height = 10 * 72;
  wide.ty = -5 * 72;
  auto at = [&wide](double tx) {
    PageSpec p = wide;
    p.tx = tx;
    return p;
  };
  doc.AddLayoutSpread(true, Spread({at(0)}));
  std::vector<int32_t> gatefold;
  doc.AddLayoutSpread(false, Spread({at(0)}));
  doc.AddLayoutSpread(false, Spread({at(-1440), at(0), at(1440)}), &gatefold);
  doc.AddLayoutSpread(false, Spread({at(-1440)}));
  doc.AddSectionData("", "", gatefold[2], 9, 19477);  // starts at the page that is refused
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  EXPECT_NE(log().find("XTInsertPages 3, returned error=-4099(0xffffeffd)"), std::string::npos) << log();
  EXPECT_EQ(Sides(), (std::vector<std::vector<std::string>>{{"right"}, {"left", "right"}, {"left"}}));
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTStartSection>(), 0u);
  EXPECT_EQ(ctx.currentPageRecord[3], 4);  // the last spread's page is page 4
}

TEST_F(Spreads, ASpreadWhosePageTheHostDoesNotKnowIsSkipped) {
  LayoutDocument doc;
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  doc.AddLayoutSpread(false, Spread({Page(0)}));
  ConversionContext& ctx = Prepare(doc);
  host().InjectFailure<hostapi::fn::XTGetPageInfo>(hostapi::kErrBadParam);
  ASSERT_EQ(Build(ctx), 0);
  EXPECT_NE(log().find("Invalid SpreadBox: pageNum=1"), std::string::npos);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTApplyMaster>(), 0u);
  EXPECT_EQ(CounterValue("readPage"), 0);
}

TEST_F(Spreads, ACancelPassesOverTheSpreadsButTheLayerPassRuns) {
  LayoutDocument doc;
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  doc.AddLayoutSpread(false, Spread({Page(0)}));
  doc.AddLayoutSpread(false, Spread({Page(-612), Page(0)}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(BuildMasterSpreads(&ctx), 0);
  ctx.abortFlag = 1;
  EXPECT_EQ(BuildDocumentSpreads(&ctx), -1);
  EXPECT_EQ(CounterValue("spread"), 2);
  EXPECT_EQ(CounterValue("insertPage"), 0);
  EXPECT_EQ(CounterValue("mastLayers"), 1);
  EXPECT_EQ(CounterValue("fixChains"), 0);
}

TEST_F(Spreads, PagesAreWalkedFromTheLastWithTheFlagOfPreference1331) {
  LayoutDocument doc;
  doc.SetFacing(false, 1);
  SpreadSpec a = Spread({PageSpec{}}), b = Spread({PageSpec{}});
  a.name = {"A", "First"};
  b.name = {"B", "Second"};
  const int32_t masterA = doc.AddLayoutSpread(true, a), masterB = doc.AddLayoutSpread(true, b);
  std::vector<int32_t> pages;
  PageSpec left = Page(-306), right = Page(306);
  left.margins = {10, 10, 10, 10};
  left.appliedMaster = masterA;
  right.margins = {20, 20, 20, 20};
  right.appliedMaster = masterB;
  doc.AddLayoutSpread(false, Spread({left, right}), &pages);
  doc.AddSectionData("", "", pages[1], 5, 19477);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  // The last node goes with the first page: its section, its margins and its master.
  std::vector<std::string> labels, masters;
  std::vector<double> margins;
  for (const nlohmann::json& p : Pages()) {
    labels.push_back(p["label"]);
    masters.push_back(p["master"]);
    margins.push_back(p["margins"]["left"]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(masters, (std::vector<std::string>{"B-Second", "A-First"}));
  EXPECT_EQ(margins, (std::vector<double>{20, 10}));
}

}  // namespace
}  // namespace vorn::test
