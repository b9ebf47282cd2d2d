// Master pages: their names, pages, margins and columns, the masters they are based on, and a
// cancel while they are built.
#include <cstring>

#include "Common/Vorn_CreateObject/Spreads.h"
#include "LayoutDocument.h"
#include "Public/HostWrappers.h"

namespace vorn::test {
namespace {

class Masters : public LayoutTest {
 protected:
  void TearDown() override {
    HostLanguageCode = 0;
    LayoutTest::TearDown();
  }
  int32_t BuildMasters(ConversionContext& ctx) {
    ctx.masterMode = 1;
    const int32_t status = BuildMasterSpreads(&ctx);
    ctx.masterMode = 0;
    return status;
  }
  // The bounds of the boxes on a master page, back to front.
  std::vector<std::vector<double>> MasterBoxes(size_t master) {
    std::vector<std::vector<double>> out;
    const nlohmann::json boxes = SavedLayout()["masterPages"][master]["spreads"][0]["boxes"];
    for (const auto& b : boxes) out.push_back(b["bounds"].get<std::vector<double>>());
    return out;
  }
  std::vector<std::string> MasterNames() {
    std::vector<std::string> names;
    const nlohmann::json masters = SavedLayout()["masterPages"];
    for (const auto& m : masters) names.push_back(m["name"]);
    return names;
  }
};

// A page at tx with margins (left, top, right, bottom), column values and gutter.
PageSpec Margined(double tx, std::vector<double> margins, int32_t columnValues, double gutter) {
  PageSpec p;
  p.tx = tx;
  p.margins = std::move(margins);
  p.columnValues = columnValues;
  p.gutter = gutter;
  return p;
}

struct NameCase {
  int32_t language;
  int32_t position;  // from 2
  const char* name;
};

class MasterNames : public Masters, public ::testing::WithParamInterface<NameCase> {};

TEST_P(MasterNames, UnnamedMastersTakeALetterAndTheLanguagesSuffix) {
  const NameCase& c = GetParam();
  HostLanguageCode = c.language;
  LayoutDocument doc;
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  TextRec name{};
  MasterSpreadName(&ctx, ctx.documentLists.masterSpreads, c.position, &name);
  EXPECT_EQ(std::u16string(name.units, size_t(name.count)),
            std::u16string(c.name, c.name + std::strlen(c.name)))
      << Narrow(name);
}

INSTANTIATE_TEST_SUITE_P(Languages, MasterNames,
                         ::testing::Values(NameCase{0, 2, "A-Master"}, NameCase{0, 3, "B-Master"},
                                           NameCase{3, 2, "A-Muster"}, NameCase{1, 3, "B-Maquette"},
                                           NameCase{5, 2, "A-Basis"}, NameCase{8, 2, "A-Maqueta"},
                                           NameCase{4, 27, "Z-Master"}, NameCase{0, 28, "AA-Master"},
                                           NameCase{0, 55, "BB-Master"}));

TEST_F(Masters, TheJapaneseSuffixIsTheWordForMaster) {
  HostLanguageCode = 14;
  LayoutDocument doc;
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  TextRec name{};
  MasterSpreadName(&ctx, ctx.documentLists.masterSpreads, 2, &name);
  EXPECT_EQ(std::u16string(name.units, size_t(name.count)), u"A-\u30DE\u30B9\u30BF\u30FC");
}

TEST_F(Masters, MastersAreNamedAndTakeTheirPagesMarginsAndColumns) {
  LayoutDocument doc;
  const PageSpec left = Margined(-612, {36, 36, 36, 36}, 4, 18), right = Margined(0, {36, 72, 18, 54}, 6, 9);
  SpreadSpec first = Spread({left, right});
  first.name = {"B", "Chapter"};
  doc.AddLayoutSpread(true, first);
  doc.AddLayoutSpread(true, Spread({PageSpec{}}));  // one page: a single-page host master
  doc.AddLayoutSpread(false, Spread({PageSpec{}}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(BuildMasters(ctx), 0);
  EXPECT_EQ(MasterNames(),
            (std::vector<std::string>{"Blank Single", "Blank Facing", "B-Chapter", "B-Master"}));
  const nlohmann::json pages = SavedLayout()["masterPages"][2]["spreads"][0]["pages"];
  ASSERT_EQ(pages.size(), 2u);
  // 36 pt stays 36 pt; the file's left, top, right, bottom become the host's four margins.
  EXPECT_EQ(pages[0]["margins"],
            nlohmann::json::parse(R"({"top":36.0,"bottom":36.0,"left":36.0,"right":36.0})"));
  EXPECT_EQ(pages[1]["margins"],
            nlohmann::json::parse(R"({"top":72.0,"bottom":54.0,"left":36.0,"right":18.0})"));
  EXPECT_EQ(pages[0]["columns"], 2);
  EXPECT_EQ(pages[0]["gutter"], 18.0);
  EXPECT_EQ(pages[1]["columns"], 3);
  EXPECT_EQ(pages[1]["gutter"], 9.0);
  EXPECT_EQ(SavedLayout()["masterPages"][3]["spreads"][0]["pages"].size(), 1u);
  int32_t page = 0;
  XTGetCurrentPage(ctx.hostLayout, &page);
  EXPECT_EQ(page, 1);  // the document pages are shown again, at the first
  EXPECT_EQ(XTMasterViewShown(ctx.hostLayout), 0);
}

TEST_F(Masters, ExtraHostPagesTakeTheLastPageNodesSettings) {
  LayoutDocument doc;
  doc.AddLayoutSpread(true, Spread({Margined(0, {10, 20, 30, 40}, -1, 0)}));
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(BuildMasters(ctx), 0);
  // The document's own first master has two pages in a facing document.
  const nlohmann::json pages = SavedLayout()["masterPages"][2]["spreads"][0]["pages"];
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1]["margins"], pages[0]["margins"]);
  EXPECT_EQ(pages[1]["margins"]["top"], 20.0);
}

TEST_F(Masters, BasedOnMastersAreConvertedOnceEachAndACycleEnds) {
  LayoutDocument doc;
  // A is based on B, B on A; C's pages are based on A, on B and on A again. Each master has a
  // rectangle of its own (in spread coordinates: the page's top-left corner is at (0, -396)).
  std::vector<int32_t> pages;
  SpreadSpec a = Spread({PageSpec{}}), b = Spread({PageSpec{}});
  a.rectangles = {{10, -386, 20, -376}};
  b.rectangles = {{30, -366, 40, -356}};
  const int32_t first = doc.AddLayoutSpread(true, a, &pages);
  const int32_t second = doc.AddLayoutSpread(true, b);
  for (FixtureObject& o : doc.model.objects) {
    if (o.classId != kPageClass) continue;
    const bool ofFirst = o.uid == pages[0];
    o.Attr(5135, FixtureData().I32(ofFirst ? second : first).I16(-1));
  }
  PageSpec onA, onB;
  onA.appliedMaster = first;
  onB.appliedMaster = second;
  SpreadSpec c = Spread({onA, onB, onA});
  c.rectangles = {{50, -346, 60, -336}};
  doc.AddLayoutSpread(true, c);
  ConversionContext& ctx = Prepare(doc);
  ASSERT_EQ(BuildMasters(ctx), 0);
  // The items of the masters a master is based on lie underneath its own, each master's once;
  // on C, A's items lie on B's, on which A is based.
  const std::vector<double> ofA{10, 10, 20, 20}, ofB{30, 30, 40, 40}, ofC{50, 50, 60, 60};
  EXPECT_EQ(MasterBoxes(2), (std::vector<std::vector<double>>{ofB, ofA}));
  EXPECT_EQ(MasterBoxes(3), (std::vector<std::vector<double>>{ofA, ofB}));
  EXPECT_EQ(MasterBoxes(4), (std::vector<std::vector<double>>{ofB, ofA, ofC}));
  EXPECT_EQ(MasterBoxes(0), std::vector<std::vector<double>>{});
  int32_t page = 0;
  XTGetCurrentPage(ctx.hostLayout, &page);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(XTMasterViewShown(ctx.hostLayout), 0);
}

TEST_F(Masters, ACancelStopsTheItemsButTheMastersAreMade) {
  LayoutDocument doc;
  SpreadSpec a = Spread({PageSpec{}}), b = Spread({PageSpec{}});
  a.rectangles = {{10, -386, 20, -376}};
  b.rectangles = {{30, -366, 40, -356}};
  b.name = {"B", "Second"};
  const int32_t first = doc.AddLayoutSpread(true, a);
  doc.AddLayoutSpread(true, b);
  for (FixtureObject& o : doc.model.objects)
    if (o.classId == kPageClass) o.Attr(5135, FixtureData().I32(first).I16(-1));  // B's page on A
  ConversionContext& ctx = Prepare(doc);
  ctx.abortFlag = 1;
  EXPECT_EQ(BuildMasters(ctx), -1);
  EXPECT_EQ(MasterNames(), (std::vector<std::string>{"Blank Single", "Blank Facing", "A-Master", "B-Second"}));
  for (size_t m = 2; m < 4; ++m) EXPECT_EQ(MasterBoxes(m), std::vector<std::vector<double>>{}) << m;
  int32_t page = 0;
  XTGetCurrentPage(ctx.hostLayout, &page);
  EXPECT_EQ(page, 1) << "the document pages are shown again";
  EXPECT_EQ(XTMasterViewShown(ctx.hostLayout), 0);
}

}  // namespace
}  // namespace vorn::test
