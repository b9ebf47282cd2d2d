// The end stage, the post-conversion fixes and the finishing step: which fixes the options turn
// on, the summary lines, missing fonts, the document's own table list and count, and the host's
// modes given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/Vorn_CreateObject/EndStage.h"
#include "Common/Vorn_CreateObject/FinishConversion.h"
#include "growing/GrowingFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

// Each test builds boxes with MakeBoxes or TextBox and sets the options with SetOptions before it
// runs a stage. Logged searches the whole log, so a test that runs a stage more than once clears
// log_ between runs.
class EndStage : public GrowingTest {
 protected:
  // Two unlinked boxes (one too small for its text) and a chain of three.
  void MakeBoxes() {
    // A box 12 pt high holding about four lines overflows. The box below it holds its short text
    // and is not kept, yet the summary counts both as unlinked.
    unlinked_ = TextBox(50, 50, 62, 250, Lines(4));
    TextBox(400, 50, 450, 250, u"Fits.");
    // Thirty lines in a head 30 pt high; the two empty boxes linked after it take the rest of the
    // story.
    chain_[0] = TextBox(100, 300, 130, 500, Lines(30));
    chain_[1] = TextBox(200, 300, 230, 500);
    chain_[2] = TextBox(300, 300, 330, 500);
    // An ASSERT that fails here returns from MakeBoxes only, not from the calling test.
    ASSERT_EQ(host().stories().LinkBoxes(chain_[0], chain_[1]), 0);
    ASSERT_EQ(host().stories().LinkBoxes(chain_[1], chain_[2]), 0);
  }
  // Writes the global ConversionOptions, which outlive the test. runArounds defaults to 0, so each
  // call overwrites all four fixes.
  void SetOptions(int32_t textBoxes, int32_t linked, int32_t tables, int32_t runArounds = 0) {
    ConversionOptions.fixTextBoxes = textBoxes;
    ConversionOptions.fixLinkedBoxes = linked;
    ConversionOptions.autoAdjustTables = tables;
    ConversionOptions.fixRunArounds = runArounds;
  }
  bool Logged(const std::string& text) const { return log().find(text) != std::string::npos; }

  int32_t unlinked_ = 0;
  int32_t chain_[3] = {};
};

struct OptionsCase {
  const char* name;
  int32_t textBoxes, linked, tables;
  const char* summary;  // nullptr: no fix runs
  // Compared with ctx_->boxCounter after the run.
  int32_t grown;        // boxes the grow step worked on
};

TEST_F(EndStage, TheOptionsChooseTheFixesAndTheSummarySaysWhatWasFound) {
  MakeBoxes();
  // Traced: text boxes alone grows the two unlinked boxes (2) and reports Chains=0. Linked boxes
  // alone walks the chain of three (3). Tables turns both on, so 2 + 3 = 5.
  const OptionsCase cases[] = {
      {"all off", 0, 0, 0, nullptr, 0},
      {"text boxes", 1, 0, 0, "TextBoxes: Unlinked=2, Chains=0, Linked=0 - Spreads:1, Tables:0", 2},
      {"linked boxes", 0, 1, 0, "TextBoxes: Unlinked=2, Chains=1, Linked=3 - Spreads:1, Tables:0", 3},
      {"tables enable both", 0, 0, 1, "TextBoxes: Unlinked=2, Chains=1, Linked=3 - Spreads:1, Tables:0", 5},
  };
  // The boxes are built once, so a later case runs on boxes an earlier case may already have
  // grown; only the log and the counters are reset per case.
  for (const OptionsCase& c : cases) {
    SetOptions(c.textBoxes, c.linked, c.tables);
    log_.clear();
    ResetCounters();
    RunPostConversionFixes(ctx_);
    // The fix Overflow counter is 1 whenever any fix runs and 0 when all are off.
    EXPECT_EQ(CounterValue("fix Overflow"), c.summary != nullptr ? 1 : 0) << c.name;
    if (c.summary != nullptr) {
      EXPECT_TRUE(Logged(c.summary)) << c.name << "\n" << log();
      EXPECT_EQ(ctx_->boxCounter, c.grown) << c.name;
    } else {
      EXPECT_FALSE(Logged("TextBoxes:")) << c.name;
    }
  }
  // With the fixes on, the unlinked box's text fits now.
  EXPECT_FALSE(Overflows(unlinked_));
}

TEST_F(EndStage, TheChainPassGrowsEveryBoxOfAChainInChainOrder) {
  MakeBoxes();
  SetOptions(0, 1, 0);
  RunTextBoxFixes(ctx_);
  EXPECT_TRUE(Logged("TextBoxes: Unlinked=2, Chains=1, Linked=3")) << log();
  // Only the bottom is checked: a box inside a chain keeps its height while it takes the width of
  // the box before it.
  EXPECT_EQ(Bounds(chain_[1])[2], 230);  // inside the chain: no growth in height
  EXPECT_NEAR(Bounds(chain_[1])[3] - Bounds(chain_[1])[1], Bounds(chain_[0])[3] - Bounds(chain_[0])[1], 0.01);
  EXPECT_NEAR(Bounds(chain_[2])[3] - Bounds(chain_[2])[1], Bounds(chain_[1])[3] - Bounds(chain_[1])[1], 0.01);
}

// The flags the first-box query was given; the stand-in's answer there: no box.
std::vector<int32_t>& FirstBoxFlags() {
  // This static vector survives between tests, so the test that uses it clears it first.
  static std::vector<int32_t> flags;
  return flags;
}
// Records the flag it was asked with and answers 0, so the spread pass finds no box to start from.
int32_t NoFirstBox(int32_t, int32_t, int32_t flag, int32_t* out) {
  FirstBoxFlags().push_back(flag);
  if (out != nullptr) *out = 0;
  return 0;
}

TEST_F(EndStage, TheSpreadPassAsksForEachSpreadsFirstBoxWithFlagZero) {
  MakeBoxes();
  SetOptions(1, 0, 0);
  FirstBoxFlags().clear();
  host().Implement<fn::XTFirstBoxOfSpread>(&NoFirstBox);
  RunTextBoxFixes(ctx_);
  // Exactly one query with flag 0: the document has one spread.
  EXPECT_EQ(FirstBoxFlags(), std::vector<int32_t>{0});
}

TEST_F(EndStage, MissingFontsAreReportedForASingleFileBatchOnly) {
  ASSERT_TRUE(host().fonts().AddMissing(-2, "Nowhere Sans", "Regular"));
  ASSERT_TRUE(host().fonts().AddMissing(-3, "Nowhere Serif", "Bold"));
  const int32_t a = TextBox(100, 100, 200, 300, u"One font.");
  const int32_t b = TextBox(300, 100, 400, 300, u"Another font.");
  // Selects each box's whole text and gives it one of the two missing fonts.
  for (auto [box, font] : {std::pair{a, -2}, std::pair{b, -3}}) {
    int32_t story = 0, length = 0;
    XTGetBoxText(box, &story, nullptr, nullptr, &length);
    XTSetTextSelection(story, 0, length, 0);
    ASSERT_EQ(XTSetCharAttribute(story, hostapi::kAttrFont, font), 0);
  }
  SetOptions(0, 0, 0);
  // The live handle count is taken first so the end can show the font list's block was given back.
  const size_t handles = host().boxes().liveHandles();
  ctx_->multiFileBatch = 1;
  RunPostConversionFixes(ctx_);
  EXPECT_FALSE(Logged("missing fonts"));
  EXPECT_EQ(host().app().missingFontListsShown, 0);
  ctx_->multiFileBatch = 0;
  RunPostConversionFixes(ctx_);
  EXPECT_TRUE(Logged("There are 2 missing fonts.")) << log();
  EXPECT_EQ(host().app().missingFontListsShown, 1);
  EXPECT_EQ(host().boxes().liveHandles(), handles) << "the list's block is disposed of";
}

TEST_F(EndStage, EachDocumentStartsWithAnEmptyTableListAndCountsItsOwnTables) {
  // Stale state from an earlier document. The summary later reports Tables:2, not 5, so the 3
  // added here are not counted for this document.
  AutoFitTableList().push_back(12345);  // left by an earlier document
  TableCounter += 3;
  StartDocumentFixes(ctx_);
  EXPECT_TRUE(AutoFitTableList().empty());
  TableCounter += 2;  // this document's tables
  const int32_t table = TextBox(500, 50, 600, 300);
  AutoFitTableList().push_back(table);
  SetOptions(0, 0, 1);
  RunTextBoxFixes(ctx_);
  EXPECT_TRUE(Logged("Tables:2")) << log();
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTGetTableSize>(), 1u) << "the listed box's cells are fitted";
  // The list is global; emptying it keeps later tests from seeing this box.
  AutoFitTableList().clear();
}

TEST_F(EndStage, TheEndStageClearsThePictureViewAndWithoutAWindowDoesNothingElse) {
  SetOptions(1, 1, 1);
  ctx_->pictureViewUsed = 1;
  RunEndStage(ctx_, 0);
  EXPECT_TRUE(host().app().pictureViewCleared);
  EXPECT_TRUE(Logged("TextBoxes:"));
  log_.clear();
  const hostapi::HostWindowRef window = ctx_->documentWindow;
  // The window is restored afterwards so the fixture's teardown finds it.
  ctx_->documentWindow = nullptr;
  RunEndStage(ctx_, 0);
  EXPECT_FALSE(Logged("TextBoxes:"));
  ctx_->documentWindow = window;
}

struct FinishCase {
  const char* name;
  bool aborted;
  size_t recalcs;
};

TEST_F(EndStage, FinishingRecalculatesUnlessAbortedLogsTheSummaryAndGivesTheModesBack) {
  // Recalculation happens once when finished and not at all when aborted.
  const FinishCase cases[] = {{"finished", false, 1}, {"aborted", true, 0}};
  for (const FinishCase& c : cases) {
    SetOptions(1, 0, 0, 1);
    // Non-zero modes, so the test can check that finishing puts both back to 0.
    XTSetHostMode(1);
    XTSetConversionMode(-1);
    // With 150 events waiting, each case expects exactly 100 to be handled.
    host().app().waitingEvents = 150;
    host().app().eventsHandled = 0;
    host().ClearJournal();
    log_.clear();
    // Started so the finishing step has a timer for the Conversion Time line.
    StartTimer("ReadInDesign");
    FinishConversion(ctx_, c.aborted);
    EXPECT_EQ(host().CountCalls<fn::XTRecalcDocument>(), c.recalcs) << c.name;
    EXPECT_TRUE(Logged("Document Name:")) << c.name;
    EXPECT_TRUE(Logged("--Conversion Time: ")) << c.name;
    EXPECT_TRUE(Logged("Options Used: Fix TextBoxes 1, Fix LinkedBoxes 0, Fix RunArounds 1, AutoAdjust Tables 0"))
        << c.name << "\n" << log();
    EXPECT_EQ(host().app().eventsHandled, 100) << c.name;
    EXPECT_EQ(host().app().hostMode, 0) << c.name;
    EXPECT_EQ(host().app().conversionMode, 0) << c.name;
    EXPECT_FALSE(ProgressIsOn()) << c.name;
  }
}

}  // namespace
}  // namespace vorn::test
