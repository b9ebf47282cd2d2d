// The page size: the first document page's bounds, else the first master page's, else a
// default page with the salvage path; a page over 48 inches is reported.
#include <cmath>

#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// Page sizes are fixed-point values: points times 65536.
constexpr double kFixed = 65536.0;

// One layer and one font but no spread, so each test decides which pages exist. With no spread at
// all, the default page path is taken.
DocumentFixture WithLayer() {
  DocumentFixture doc;
  doc.AddLayer({});
  doc.AddFont("Times");
  return doc;
}

TEST_F(ReadDriverTest, PageSizeComesFromTheFirstDocumentPage) {
  // a poster whose pages are smaller than its master's
  DocumentFixture doc = WithLayer();
  // The master page is 1080 x 1440, unlike any document page, so the result shows which page was
  // used.
  doc.AddSpread(true, {PageBounds{0, 0, 1080, 1440}});
  // The first document page runs from -432 to 432 and from -612 to 612, giving 864 x 1224. The
  // second page and the later spread are not used.
  doc.AddSpread(false, {PageBounds{-432, -612, 432, 612}, PageBounds{0, 0, 100, 100}}, true);
  doc.AddSpread(false, {PageBounds{0, 0, 500, 500}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.pageSize.width, 864 * kFixed);
  EXPECT_EQ(ctx.pageSize.height, 1224 * kFixed);
  EXPECT_EQ(ctx.problemFlags.salvage, 0);
  EXPECT_EQ(ctx.problemFlags.defaultPageSize, 0);
  EXPECT_FALSE(ctx.problems.damaged);
}

TEST_F(ReadDriverTest, PageSizeFallsBackToTheFirstMasterPage) {
  struct Case {
    const char* what;
    bool withSpread;
    PageBounds page;
  };
  // Each case leaves no usable first document page: bounds stored under 999 instead of the 1501
  // the master uses, a zero width, a right edge left of the left edge, or a NaN edge.
  const Case cases[] = {
      {"no document spread", false, {}},
      {"page without bounds attribute", true, {0, 0, 612, 792, 999}},
      {"empty page", true, {0, 0, 0, 792}},
      {"inverted page", true, {100, 0, 50, 792}},
      {"page of no number", true, {0, 0, std::nan(""), 792}},
  };
  for (const Case& c : cases) {
    DocumentFixture doc = WithLayer();
    doc.AddSpread(true, {PageBounds{0, 0, 1080, 1440, 1501}});
    if (c.withSpread) doc.AddSpread(false, {c.page});
    ConversionContext& ctx = ReadModel(doc.Bytes());
    EXPECT_EQ(ctx.pageSize.width, 1080 * kFixed) << c.what;
    EXPECT_EQ(ctx.pageSize.height, 1440 * kFixed) << c.what;
    // Falling back to the master page does not count as salvage.
    EXPECT_EQ(ctx.problemFlags.salvage, 0) << c.what;
  }
}

TEST_F(ReadDriverTest, ShortBoundsAreNoBounds) {
  DocumentFixture doc = WithLayer();
  doc.AddSpread(true, {PageBounds{0, 0, 400, 300}});
  const int32_t spread = doc.AddSpread(false, {PageBounds{}});
  // cut the document page's bounds to three doubles
  for (FixtureObject& o : doc.model.objects) {
    // Pages made after the document spread have larger uids. Their bounds are cut to three
    // doubles, too short to read, so the master's 400 x 300 is used.
    if (o.classId == kPageClass && o.uid > spread) o.attrs[0].data = FixtureData().F64(0).F64(0).F64(612);
  }
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.pageSize.width, 400 * kFixed);
  EXPECT_EQ(ctx.pageSize.height, 300 * kFixed);
}

struct DefaultCase {
  int32_t hostLanguage;
  double width, height;
};

class DefaultPage : public ReadDriverTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultPage, WithoutAnyPageTheHostLanguageChoosesAndTheDocumentIsSalvaged) {
  HostLanguageCode = GetParam().hostLanguage;
  DocumentFixture doc = WithLayer();
  int16_t status = 0;
  // Convert runs the whole read driver, not just the model read, so the salvage path and its
  // status are reached.
  ConversionContext& ctx = Convert(doc.Bytes(), &status);
  EXPECT_DOUBLE_EQ(ctx.pageSize.width, GetParam().width * kFixed);
  EXPECT_DOUBLE_EQ(ctx.pageSize.height, GetParam().height * kFixed);
  EXPECT_EQ(ctx.problemFlags.defaultPageSize, 1);
  EXPECT_EQ(ctx.problemFlags.salvage, 1);
  EXPECT_TRUE(ctx.problems.damaged);
  EXPECT_EQ(status, -1);
  // The salvage counter goes up once and the master spread counter stays at 0.
  EXPECT_EQ(CounterValue("Salvaging"), 1);
  EXPECT_EQ(CounterValue("MastSpreads"), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultPage,
                         ::testing::Values(DefaultCase{0, 612, 792},
                                           DefaultCase{1, 595.275590551, 841.889763778},
                                           DefaultCase{3, 595.275590551, 841.889763778}));

TEST_F(ReadDriverTest, PageOverFortyEightInchesIsReportedAndKept) {
  DocumentFixture doc = WithLayer();
  doc.AddSpread(true, {PageBounds{0, 0, 3500, 3500}});
  // The status starts at -7 so the check shows that ReadInDesign wrote it.
  int16_t status = -7;
  ConversionContext& ctx = NewContext(doc.Bytes());
  // The file name, 19 UTF-16 units, appears in the message and, without its extension, in the
  // error list.
  TextRecSet(&ctx.fileRecord.name, u"C:\\Docs\\Poster.indd", 19, 0);
  status = ReadInDesign(&ctx, 0);
  EXPECT_EQ(status, 0);
  // The reader reports the size; the host document stage then cuts it to what the host takes.
  EXPECT_EQ(ctx.pageSize.width, (ctx.facingPages != 0 ? 24 : 48) * 72 * kFixed);
  EXPECT_EQ(ctx.pageSize.height, 48 * 72 * kFixed);
  // 3500 points is about 48.6 inches, which the message rounds to 49in on both sides.
  const std::string message =
      "Page Size too Big!\n-------------------------\nC:\\Docs\\Poster.indd\n 49in X  49in\n"
      "-------------------------\nQuark Max: 48in X 48in";
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(ErrorListText(), "\nDocument: C:\\Docs\\Poster\n-- Error --\n" + message);
  EXPECT_NE(log().find("{ 12618 }Page Size too Big!"), std::string::npos);
  EXPECT_NE(log().find("Page Size too Big!"), std::string::npos);
}

TEST_F(ReadDriverTest, PageOfFortyEightInchesIsNotReported) {
  DocumentFixture doc = WithLayer();
  // 3456 points is exactly 48 x 72, so only a size over 48 inches is reported.
  doc.AddSpread(true, {PageBounds{0, 0, 3456, 100}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.pageSize.width, 3456 * kFixed);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReadDriverTest, TallPageIsReportedToo) {
  DocumentFixture doc = WithLayer();
  doc.AddSpread(true, {PageBounds{0, 0, 100, 3600}});
  ReadModel(doc.Bytes());
  EXPECT_EQ(ErrorCount(), 1);
  // 100 x 3600 points is about 1.4 by 50 inches, shown as 1in and 50in; one side over the limit is
  // enough to report.
  EXPECT_NE(ErrorListText().find("  1in X  50in"), std::string::npos);
}

}  // namespace
}  // namespace vorn::test
