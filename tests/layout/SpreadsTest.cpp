// Document spreads: pages inserted spread by spread, their sides, sizes, margins, masters and
// sections; refused pages, page records the host does not know, and a cancel.
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "LayoutDocument.h"
#include "Public/HostWrappers.h"

namespace vorn::test {
namespace {

class Spreads : public LayoutTest {
 protected:
  // "MastSpreads" and "CreatSpreads" after the layers, as the read driver runs them.
  int32_t Build(ConversionContext& ctx) {
    CreateLayers(&ctx);
    ctx.masterMode = 1;
    int32_t status = BuildMasterSpreads(&ctx);
    ctx.masterMode = 0;
    if (status == 0) status = BuildDocumentSpreads(&ctx);
    return status;
  }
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
LayoutDocument WideSpreadDocument() {
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  SpreadSpec wide;
  for (int k = 0; k < 5; ++k) {
    const double tx = -3600 + k * 1440.0;
    wide.pages.push_back(SizedPage(1440, 720, tx, -360));
    wide.rectangles.push_back({tx + 100, -260, tx + 200 + 10 * k, -160});
  }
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

// Fault: the items of a spread are placed from its first page onto the host spread of that page
// only, so when its pages were split over several host spreads, the items of the pages on the
// later host spreads stand off their pages, far right on the first host spread (page null, left
// at 2980, 4420 and 5860 pt), and those pages stay empty.
TEST_F(Spreads, DISABLED_ItemsOfAWideSpreadStayOnTheirPagesWhenItsPagesAreSplit) {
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
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  std::vector<int32_t> pages;
  doc.AddLayoutSpread(false, Spread({Page(-306), Page(306)}), &pages);
  doc.AddSectionData("", "", pages[1], 5, 19477);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(Build(ctx), 0);
  // The last node goes with the first page.
  std::vector<std::string> labels;
  for (const nlohmann::json& p : Pages()) labels.push_back(p["label"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "6"}));
}

}  // namespace
}  // namespace vorn::test
