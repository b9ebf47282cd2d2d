// The stages in their order, the salvage path, and the report of what could not be read.
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

DocumentFixture Sound() {
  DocumentFixture doc;
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  doc.AddSpread(false, {PageBounds{}}, true);
  doc.AddSection();
  doc.AddFont("Times");
  return doc;
}

// Where each stage's stand-in logged, in log order.
std::vector<std::string> StagesInLog(const std::string& log) {
  const char* const names[] = {"CreateHostDocument",
                               "ApplyDocumentPreferences",
                               "BuildColorList",
                               "BuildCharacterStyleSheets",
                               "BuildParagraphStyleSheets",
                               "EnsureNumberingStyle",
                               "CreateLayers",
                               "BuildMasterSpreads",
                               "BuildDocumentSpreads",
                               "RunEndStage"};
  std::vector<std::pair<size_t, std::string>> found;
  for (const char* n : names) {
    const size_t at = log.find(std::string(n) + " is not available yet");
    if (at != std::string::npos) found.emplace_back(at, n);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

TEST_F(ReadDriverTest, SoundDocumentRunsEveryStageInOrderAndReportsNothing) {
  int16_t status = -9;
  ConversionContext& ctx = Convert(Sound().Bytes(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ctx.masterMode, 0);
  EXPECT_EQ(StagesInLog(log()),
            (std::vector<std::string>{"BuildColorList", "EnsureNumberingStyle", "CreateLayers",
                                      "BuildMasterSpreads", "BuildDocumentSpreads", "RunEndStage"}));
  for (const char* label : {"CreatDoc", "Prefs", "Colors", "CharStyles", "ParaStyles", "ExtStyles",
                            "AddLayers", "MastSpreads", "CreatSpreads"}) {
    EXPECT_EQ(CounterValue(label), 1) << label;
  }
  EXPECT_EQ(CounterValue("Salvaging"), 0);
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_NE(log().find("Read problems: damaged=0, badIndexPages=0, missingSpreads=0"), std::string::npos);
  EXPECT_EQ(TimerRuns("ReadInDesign"), 1);
}

TEST_F(ReadDriverTest, DocumentListsAreRead) {
  ConversionContext& ctx = ReadModel(Sound().Bytes());
  EXPECT_NE(ctx.documentObjects.root, nullptr);
  EXPECT_NE(ctx.documentObjects.workspace, nullptr);
  EXPECT_EQ(ChainLength(ctx.documentLists.masterSpreads), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads->layers), 2);
  EXPECT_EQ(ChainLength(ctx.documentLists.sections), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.fontFamilies), 1);
  EXPECT_EQ(ParagraphStyleListId, 10452);
  EXPECT_EQ(CharacterStyleListId, 10453);
  EXPECT_EQ(ctx.problemFlags.fontProblems, 0);
}

TEST_F(ReadDriverTest, StyleListIdsFollowTheVersion) {
  DocumentFixture doc(4);
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  ReadModel(doc.Bytes());
  EXPECT_EQ(ParagraphStyleListId, 558);
  EXPECT_EQ(CharacterStyleListId, 559);
}

struct SalvageCase {
  const char* what;
  bool root, workspace, pages;
  const char* reason;
};

class Salvage : public ReadDriverTest, public ::testing::WithParamInterface<SalvageCase> {};

TEST_P(Salvage, FirstStagesRunAndTheUserHearsWhy) {
  const SalvageCase& c = GetParam();
  DocumentFixture doc;
  doc.AddLayer({});
  doc.AddFont("Times");
  if (c.pages) doc.AddSpread(true, {PageBounds{}});
  doc.withRoot = c.root;
  doc.withWorkspace = c.workspace;
  int16_t status = 0;
  ConversionContext& ctx = NewContext(doc.Bytes());
  TextRecSet(&ctx.fileRecord.name, u"C:\\In\\Broken.indd", 17, 0);
  status = ReadInDesign(&ctx, 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ctx.problemFlags.salvage, 1);
  EXPECT_TRUE(ctx.problems.damaged);
  EXPECT_EQ(StagesInLog(log()),
            (std::vector<std::string>{"BuildColorList", "EnsureNumberingStyle", "CreateLayers", "RunEndStage"}));
  EXPECT_EQ(CounterValue("CharStyles"), 1);
  EXPECT_EQ(CounterValue("ParaStyles"), 1);
  EXPECT_EQ(CounterValue("Salvaging"), 1);
  EXPECT_EQ(CounterValue("MastSpreads"), 0);
  EXPECT_EQ(CounterValue("CreatSpreads"), 0);
  ASSERT_EQ(ErrorCount(), 1);
  const std::string& report = ErrorListText();
  EXPECT_EQ(report.rfind("\nDocument: C:\\In\\Broken\n-- Error --\nThe pages could not be read (", 0), 0u)
      << report;
  EXPECT_NE(report.find(c.reason), std::string::npos) << report;
  EXPECT_EQ(report.find("Cancel Button Clicked."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, Salvage,
    ::testing::Values(SalvageCase{"no root", false, true, true, "the document root is missing"},
                      SalvageCase{"no workspace", true, false, true, "the document workspace is missing"},
                      SalvageCase{"no page", true, true, false, "no page has bounds"}),
    [](const auto& param) {
      return std::string(param.param.root ? "" : "NoRoot") + (param.param.workspace ? "" : "NoWorkspace") +
             (param.param.pages ? "" : "NoPage");
    });

TEST_F(ReadDriverTest, DamagedFileStubIsSalvaged) {
  // header pages only: no index
  DocumentFixture doc;
  std::vector<uint8_t> bytes = doc.Bytes();
  bytes.resize(2 * 4096);
  int16_t status = 0;
  ConversionContext& ctx = Convert(bytes, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(ctx.problemFlags.defaultPageSize, 1);
}

TEST_F(ReadDriverTest, MissingObjectsAreCountedAndReportedOnce) {
  DocumentFixture doc = Sound();
  const int32_t spread = doc.AddSpread(false, {PageBounds{}});
  // the spread lists two spread layers that the file lacks
  for (FixtureObject& o : doc.model.objects) {
    if (o.uid == spread) o.attrs[0].data = FixtureData().I32(spread).I32(0).UidList({9001, 9002});
  }
  doc.ListSpread(false, 9003);  // listed by the root, not in the file
  int16_t status = 0;
  ConversionContext& ctx = Convert(doc.Bytes(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ctx.problemFlags.missingSpreads, 1);
  EXPECT_EQ(ctx.problemFlags.missingSpreadLayers, 2);
  ASSERT_EQ(ChainLength(ctx.documentLists.spreads), 3);  // the records stay, with their uids
  EXPECT_EQ(ctx.documentLists.spreads->next->next->uid, 9003);
  EXPECT_EQ(ChainLength(ctx.documentLists.spreads->next->layers), 2);
  ASSERT_EQ(ErrorCount(), 1);
  EXPECT_NE(ErrorListText().find("-- Error --\nThe file is damaged; not read: spreads 1, spread layers 2."),
            std::string::npos)
      << ErrorListText();
  EXPECT_NE(log().find("missingSpreads=1, missingSpreadLayers=2"), std::string::npos);
}

}  // namespace
}  // namespace vorn::test
