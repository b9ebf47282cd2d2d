// The stages in their order, the salvage path, and the report of what could not be read.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Win/Prefs.h"
#include "platform/Clock.h"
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

// The labels the driver shows before its stages, in the order shown, each with how much had been
// logged by then. The progress service reads the clock whenever it updates its status text, and
// it does so right after every new label; a clock that looks at the status text on each reading
// sees every label the driver shows once the progress is on. The progress starts inside
// "CreatDoc", so the first label seen is the next stage's.
class StageWatch : public platform::ManualClock {
 public:
  explicit StageWatch(const std::string& log) : log_(log) {}

  uint32_t TickCount() override {
    Look();
    return ManualClock::TickCount();
  }

  struct Seen {
    std::string label;
    size_t logged;  // log length when the label was first seen
  };
  const std::vector<Seen>& seen() const { return seen_; }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const Seen& s : seen_) out.push_back(s.label);
    return out;
  }
  // Where the label was first seen in the log's terms; npos when it was not seen.
  size_t LoggedAt(const std::string& label) const {
    for (const Seen& s : seen_)
      if (s.label == label) return s.logged;
    return std::string::npos;
  }

 private:
  // A stage label shows as "Label N" (N: how often the driver announced it), then dots.
  void Look() {
    if (!ProgressIsOn()) return;
    const std::string status = ProgressStatusText();
    const size_t space = status.rfind(' ');
    if (space == std::string::npos) return;
    const std::string label = status.substr(0, space);
    static const std::set<std::string> kStageLabels = {"CreatDoc",  "Prefs",     "Colors",    "CharStyles",
                                                       "ParaStyles", "ExtStyles", "AddLayers", "Salvaging",
                                                       "MastSpreads", "CreatSpreads"};
    if (kStageLabels.count(label) == 0 || (!seen_.empty() && seen_.back().label == label)) return;
    seen_.push_back({label, log_.size()});
  }

  const std::string& log_;
  std::vector<Seen> seen_;
};

class StageOrder : public ReadDriverTest {
 protected:
  void SetUp() override {
    ReadDriverTest::SetUp();
    savedOptions_ = ConversionOptions;
    ConversionOptions.displayMode |= kDisplayLabelsAsText;  // labels as text, not as dots
    ConversionOptions.fixTextBoxes = 1;                      // the end stage sums up its fixes
    previousClock_ = platform::SetClock(watch_);
  }
  void TearDown() override {
    platform::SetClock(previousClock_);
    ConversionOptions = savedOptions_;
    ReadDriverTest::TearDown();
  }
  // The end stage shows no stage label: with a fix option on, the summary line of its fixes is
  // its trace. It runs after every other stage.
  void ExpectEndStageAfter(const std::string& lastLabel) {
    const size_t end = log().find("TextBoxes: Unlinked=");
    ASSERT_NE(end, std::string::npos) << "the end stage did not run";
    EXPECT_GE(end, watch_->LoggedAt(lastLabel));
  }

  std::shared_ptr<StageWatch> watch_ = std::make_shared<StageWatch>(log());
  std::shared_ptr<platform::Clock> previousClock_;
  ConversionOptionsRecord savedOptions_{};
};

TEST_F(StageOrder, SoundDocumentRunsEveryStageInOrderAndReportsNothing) {
  int16_t status = -9;
  ConversionContext& ctx = Convert(Sound().Bytes(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ctx.masterMode, 0);
  EXPECT_EQ(CounterValue("CreatDoc"), 1);  // first: the progress, on from "Prefs" on, starts in it
  EXPECT_EQ(host_->host().documents().documents().size(), 1u);
  EXPECT_EQ(watch_->labels(), (std::vector<std::string>{"Prefs", "Colors", "CharStyles", "ParaStyles", "ExtStyles",
                                                        "AddLayers", "MastSpreads", "CreatSpreads"}));
  ExpectEndStageAfter("CreatSpreads");
  for (const char* label : {"CreatDoc", "Prefs", "Colors", "CharStyles", "ParaStyles", "ExtStyles",
                            "AddLayers", "MastSpreads", "CreatSpreads"}) {
    EXPECT_EQ(CounterValue(label), 1) << label;
  }
  EXPECT_EQ(CounterValue("Salvaging"), 0);
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_NE(log().find("Read problems: damaged=0, badIndexPages=0, missingSpreads=0"), std::string::npos);
  EXPECT_EQ(TimerRuns("ReadInDesign"), 1);
}

// A stage the driver did not run would be missing from the labels, a stage it ran early out of
// place: the watch sees the driver's order, not the test's.
TEST_F(StageOrder, TheWatchSeesTheLabelsInTheOrderShown) {
  ConversionContext ctx;
  StartProgress(&ctx);
  for (const char* label : {"Colors", "Prefs", "readPage", "AddLayers"}) ShowProgressLabel(&ctx, label, 1);
  CloseProgress();
  EXPECT_EQ(watch_->labels(), (std::vector<std::string>{"Colors", "Prefs", "AddLayers"}));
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

class Salvage : public StageOrder, public ::testing::WithParamInterface<SalvageCase> {};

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
  EXPECT_EQ(CounterValue("CreatDoc"), 1);
  EXPECT_EQ(watch_->labels(), (std::vector<std::string>{"Prefs", "Colors", "CharStyles", "ParaStyles", "ExtStyles",
                                                        "AddLayers", "Salvaging"}));
  ExpectEndStageAfter("Salvaging");
  // The layers are made; no master or document page is.
  EXPECT_EQ(host_->host().CountCalls<hostapi::fn::XTNewLayer>(), 1u);
  EXPECT_EQ(host_->host().CountCalls<hostapi::fn::XTSetMasterName>(), 0u);
  EXPECT_EQ(host_->host().CountCalls<hostapi::fn::XTInsertPages>(), 0u);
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
