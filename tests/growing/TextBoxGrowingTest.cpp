// Growing text boxes on the stand-in host's composer: boxes that fit, that grow until they fit,
// that never fit, chains, tables' boxes, limits, the box's lock, settings and the host's mode.
#include <gtest/gtest.h>

#include "Common/Vorn_CreateObject/EndStage.h"
#include "growing/GrowingFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

TEST_F(GrowingTest, ABoxWhoseTextFitsKeepsItsSizeAndGetsItsLockSettingsAndModeBack) {
  const int32_t box = TextBox(100, 100, 300, 400, u"Short text.");
  SetBoxLock(box, 1);
  XTSetHostMode(0);
  const int32_t other = TextBox(400, 100, 450, 400);
  XTSetCurrentBox(other);
  GrowTextBox(ctx_, box);
  EXPECT_EQ(Bounds(box), (std::vector<double>{100, 100, 300, 400}));
  uint8_t locked = 0;
  GetBoxLock(box, &locked);
  EXPECT_EQ(locked, 1);
  for (int32_t kind : {hostapi::kLockItemContent, hostapi::kLockItemBox, hostapi::kLockItemPosition}) {
    XTGetItemLock(kind, box, &locked);
    EXPECT_EQ(locked, 1) << kind;
  }
  EXPECT_EQ(host().app().openChanges, 0);
  EXPECT_EQ(host().app().hostMode, 0);
  int32_t current = 0;
  XTGetCurrentBox(&current);
  EXPECT_EQ(current, other);
  EXPECT_EQ(host().boxes().BoxById(box)->record.editFlags & hostapi::kBoxBeingGrown, 0);
  EXPECT_EQ(ctx_->boxCounter, 1);
}

TEST_F(GrowingTest, ALockedBoxIsUnlockedWhileItGrows) {
  const int32_t box = TextBox(100, 100, 130, 300, Lines(6));
  SetBoxLock(box, 1);
  GrowTextBox(ctx_, box);
  EXPECT_GT(Bounds(box)[2], 130);  // it could grow although it was locked
  uint8_t locked = 0;
  GetBoxLock(box, &locked);
  EXPECT_EQ(locked, 1);
}

TEST_F(GrowingTest, AnOverflowingBoxGrowsToTheSmallestBottomThatHoldsItsText) {
  const int32_t box = TextBox(100, 100, 140, 320, Lines(8));
  ASSERT_TRUE(Overflows(box));
  GrowTextBox(ctx_, box);
  EXPECT_FALSE(Overflows(box));
  const std::vector<double> grown = Bounds(box);
  EXPECT_EQ(grown[0], 100);
  EXPECT_EQ(grown[1], 100);
  EXPECT_GT(grown[2], 140);
  EXPECT_LE(grown[3], 320 + 18);  // more than 3 lines: at most 18 pt wider
  // A point less and the text no longer fits: the halving search found the edge.
  hostapi::HostBoxRecord* r = nullptr;
  XTGetBoxRecord(0, box, 0, &r);
  r->bounds[2] -= kPt;
  int32_t second = 0;
  XTSetXTBox(r, box, 0, &second);
  XTDisposeBoxRecord(r, 1);
  EXPECT_TRUE(Overflows(box));
}

// Its search ends at the widening limit (18 pt) with the starting bottom; a wider box that does
// not hold its text helps nothing, so it gets its starting width back.
TEST_F(GrowingTest, ABoxThatNeverFitsKeepsItsStartingSize) {
  const int32_t box = TextBox(600, 100, 700, 300, Lines(200));
  const size_t before = Applies();
  GrowTextBox(ctx_, box);
  EXPECT_TRUE(Overflows(box));
  EXPECT_EQ(Bounds(box), (std::vector<double>{600, 100, 700, 300}));
  EXPECT_GT(Applies() - before, 2u) << "it was grown and measured before it went back";
}

// A box whose text fits is never changed: not even a bottom a little lower than it needs.
TEST_F(GrowingTest, ABoxWhoseTextFitsIsNotMeasuredAgainstOtherSizes) {
  // 12 pt text in a box whose bottom lies above the descenders of its only line.
  const int32_t box = TextBox(100, 100, 110, 300, u"Typography");
  ASSERT_FALSE(Overflows(box));
  int32_t count = 0;
  ASSERT_TRUE(LineRecordTestA(box, &count)) << "the descenders reach below the bottom";
  const size_t before = Applies();
  GrowTextBox(ctx_, box);
  EXPECT_EQ(Bounds(box), (std::vector<double>{100, 100, 110, 300}));
  EXPECT_EQ(Applies() - before, 0u);
}

// A step costs what it would on a real host, whatever the document's size: an apply recomposes
// the grown box's story alone, from the changed box on, without reading its text again.
TEST_F(GrowingTest, AStepRecomposesTheGrownBoxsStoryAloneWithoutReadingItsText) {
  std::vector<int32_t> boxes;
  for (int i = 0; i < 12; ++i) boxes.push_back(TextBox(100 + 50 * i, 50, 120 + 50 * i, 200, Lines(3)));
  XTRecalcDocument(ctx_->hostDocument, 1);
  const hostsim::TextLayout& layout = host().textLayout();
  for (int32_t box : boxes) {
    ASSERT_TRUE(Overflows(box));
    const int64_t compositions = layout.compositions(), reads = layout.contentReads();
    const size_t applies = Applies();
    GrowTextBox(ctx_, box);
    EXPECT_GT(Applies(), applies);
    EXPECT_EQ(layout.compositions() - compositions, int64_t(Applies() - applies)) << "one story per apply";
    EXPECT_EQ(layout.contentReads(), reads) << "the text was read again";
  }
}

TEST_F(GrowingTest, GrowingStopsAfterItsStepCapWhenTheStepsAreTooSmallToReachALimit) {
  // Half of a box 0.02 pt high is a coarse step of 0.01 pt: some 70000 steps to the page's bottom.
  const int32_t box = TextBox(10, 100, 10.02, 300, Lines(50));
  const size_t before = Applies();
  GrowTextBox(ctx_, box);
  EXPECT_LE(Applies() - before, size_t(kMaxGrowSteps) + 8);
  EXPECT_LE(Bounds(box)[2], 792 - 1);
}

TEST_F(GrowingTest, BoxesNeverGrowBeyondThePageLessOnePoint) {
  const int32_t box = TextBox(740, 400, 780, 600, Lines(30));
  GrowTextBox(ctx_, box);
  const std::vector<double> b = Bounds(box);
  EXPECT_LE(b[2], 791.0);
  EXPECT_LE(b[3], 611.0);
}

TEST_F(GrowingTest, LimitsAreThePageOriginPlusItsSizeLessOnePoint) {
  GrowLimits limits;
  ComputeGrowLimits(ctx_, 0, &limits);
  EXPECT_EQ(limits.bottom, 791 * kPt);
  EXPECT_EQ(limits.right, 611 * kPt);
  const int32_t box = TextBox(100, 100, 200, 200);
  ctx_->hostPageOrigin = {-1000.0 * kPt, -1000.0 * kPt};  // another spread's page was placed last
  ComputeGrowLimits(ctx_, box, &limits);
  EXPECT_EQ(limits.bottom, 791 * kPt);  // the box's own page
  EXPECT_EQ(limits.right, 611 * kPt);
}

// The first box of a chain grows at most its room each way; a box inside the chain takes the
// width of the box before it when that makes the chain hold its text.
TEST_F(GrowingTest, TheFirstBoxOfAChainGrowsAtMostItsRoomAndTheOthersTakeItsWidth) {
  const int32_t head = TextBox(100, 300, 130, 450, Lines(7));
  const int32_t second = TextBox(400, 300, 500, 400);
  ASSERT_EQ(host().stories().LinkBoxes(head, second), 0);
  EXPECT_EQ(XTNextChainBox(head), second);
  EXPECT_EQ(XTPreviousChainBox(second), head);
  ASSERT_TRUE(Overflows(head));
  GrowTextBox(ctx_, head);
  const std::vector<double> h = Bounds(head);
  EXPECT_LE(h[2], 130 + 14.4);
  EXPECT_GT(h[3], 450) << "the chain still overflows, but the boxes after the head are still to grow";
  EXPECT_LE(h[3], 450 + 14.4);
  ASSERT_TRUE(Overflows(head));
  GrowTextBox(ctx_, second);
  const std::vector<double> s = Bounds(second);
  EXPECT_EQ(s[2], 500);  // the height of a box inside a chain stays
  EXPECT_NEAR(s[3] - s[1], h[3] - h[1], 0.01);
  EXPECT_FALSE(Overflows(head));
}

// The head's own growth leaves the story overflowing, but with the boxes after it as wide as the
// head (their growth) the chain holds the text: the chain keeps its widening. Boxes 100 pt wide
// and 120 pt high set 8 lines of 6 words of "ab cd ", 7 at the head's 14.4 pt more; the text
// needs every box of the chain widened (2 boxes: 112 words, 3 boxes: 164).
TEST_F(GrowingTest, AChainKeepsItsWideningWhenTheWholeChainsGrowthEndsTheOverflow) {
  struct Case {
    int boxes;
    int repeats;  // of "ab cd "
  } cases[] = {{2, 56}, {3, 82}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.boxes) + " boxes");
    std::u16string text;
    for (int i = 0; i < c.repeats; ++i) text += u"ab cd ";
    std::vector<int32_t> chain;
    for (int b = 0; b < c.boxes; ++b) {
      const double top = 100 + 200 * b, left = 50 + 200 * (c.boxes - 2);
      chain.push_back(TextBox(top, left, top + 120, left + 100, b == 0 ? text : u""));
      if (b > 0) {
        ASSERT_EQ(host().stories().LinkBoxes(chain[size_t(b) - 1], chain.back()), 0);
      }
    }
    ASSERT_TRUE(Overflows(chain[0]));
    RunTextBoxFixes(ctx_);
    EXPECT_FALSE(Overflows(chain[0]));
    const std::vector<double> h = Bounds(chain[0]);
    EXPECT_GT(h[3] - h[1], 100);
    EXPECT_LE(h[3] - h[1], 100 + 14.4 + 0.01);
    for (size_t b = 1; b < chain.size(); ++b) {
      const std::vector<double> s = Bounds(chain[b]);
      EXPECT_NEAR(s[3] - s[1], h[3] - h[1], 0.01) << "box " << b << " took the head's width";
      EXPECT_EQ(s[2] - s[0], 120) << "box " << b;
    }
  }
}

// The chain's boxes grown in turn leave the story overflowing: each box gets its width back.
TEST_F(GrowingTest, AChainThatNeverFitsKeepsItsWidths) {
  const int32_t head = TextBox(100, 100, 130, 250, Lines(40));
  const int32_t second = TextBox(300, 100, 330, 200);
  ASSERT_EQ(host().stories().LinkBoxes(head, second), 0);
  RunTextBoxFixes(ctx_);
  EXPECT_TRUE(Overflows(head));
  const std::vector<double> h = Bounds(head), s = Bounds(second);
  EXPECT_EQ(h[1], 100);
  EXPECT_EQ(h[3], 250);
  EXPECT_LE(h[2], 130 + 14.4) << "what it grew in height may stay";
  EXPECT_EQ(s, (std::vector<double>{300, 100, 330, 200}));
}

TEST_F(GrowingTest, BoxesOfTablesAndShapesThatCannotGrowAreLeftAlone) {
  // The Table XTension says the box is one of a table's cells.
  const int32_t cell = TextBox(100, 100, 110, 150, Lines(10));
  static int32_t cellBox = 0;
  cellBox = cell;
  host().Implement<fn::XTIsTableCellBox>([](int32_t box, uint8_t* out) -> int32_t {
    *out = box == cellBox ? 1 : 0;
    return 0;
  });
  GrowTextBox(ctx_, cell);
  EXPECT_EQ(Bounds(cell), (std::vector<double>{100, 100, 110, 150}));

  hostapi::HostBoxRecord* r = nullptr;
  XTNewBoxRecord(ctx_->hostDocument, hostapi::kContentText, int16_t(hostapi::kShapeOval), &r);
  const double b[4] = {300, 100, 310, 150};
  for (int i = 0; i < 4; ++i) r->bounds[i] = hostapi::Fixed(b[i] * kPt);
  int32_t oval = 0;
  XTInstallBox(ctx_->hostDocument, r, 0, 0, 0, &oval);
  XTDisposeBoxRecord(r, 1);
  SetText(oval, Lines(10), 12);
  GrowTextBox(ctx_, oval);
  EXPECT_EQ(Bounds(oval), (std::vector<double>{300, 100, 310, 150}));
  GrowTextBox(ctx_, 999999);  // no such box
  EXPECT_EQ(ctx_->boxCounter, 0);
}

TEST_F(GrowingTest, ATableBoxIsAnXTensionBoxTheTableXTensionOwns) {
  const int32_t table = TextBox(100, 100, 200, 300);
  const int32_t inside = TextBox(120, 120, 140, 200);
  host().boxes().BoxById(inside)->anchoredIn = table;
  EXPECT_FALSE(IsTableBox(table));
  EXPECT_EQ(ContainingTableBox(inside), 0);
  host().boxes().BoxById(table)->xtensionContent = true;
  EXPECT_FALSE(IsTableBox(table)) << "a box of another XTension";
  hostsim::HostTable& model = host().tables().Add();
  model.box = table;
  host().tables().IndexBoxes(model);
  EXPECT_TRUE(IsTableBox(table));
  EXPECT_EQ(ContainingTableBox(inside), table);
  EXPECT_EQ(ContainingTableBox(table), 0);
}

TEST_F(GrowingTest, BoxesAnchoredInAnOverflowingBoxGrowFirstEachOnce) {
  const int32_t outer = TextBox(100, 100, 120, 300, Lines(10));
  const int32_t inner = TextBox(400, 100, 415, 200, Lines(5));
  // A loop of boxes inside boxes, each in the other's text as the host keeps anchored boxes.
  for (auto [box, in] : {std::pair{inner, outer}, std::pair{outer, inner}}) {
    host().boxes().BoxById(box)->anchoredIn = in;
    host().stories().ForBox(in, false)->anchoredBoxes.push_back(box);
  }
  GrowTextBox(ctx_, outer);
  EXPECT_FALSE(Overflows(inner));
  EXPECT_FALSE(Overflows(outer));
  EXPECT_EQ(ctx_->boxCounter, 2);  // each grown once
}

TEST_F(GrowingTest, SettingsSwitchedOffWhileGrowingComeBackAndAVerticalBoxKeepsItsCentre) {
  const int32_t box = TextBox(100, 100, 130, 250, Lines(12));
  XTSetBoxOrientation(box, 1);
  XTSetTextAroundOutlines(box, 1);
  GrowTextBox(ctx_, box);
  int32_t c = 0, a = 0;
  XTGetBoxOrientation(box, &c);
  XTGetTextAroundOutlines(box, &a);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(a, 1);
  const std::vector<double> b = Bounds(box);
  EXPECT_NEAR((b[1] + b[3]) / 2, 175, 0.01);
  EXPECT_EQ(b[0], 100);  // moved left or right only
}

// ---- Line records ----

struct LineTestCase {
  const char* name;
  double bottom, right;
  std::u16string text;
  bool marked, testA, testB;
};

TEST_F(GrowingTest, LineRecordTestsReadTheLastRecordsOfTheBox) {
  const LineTestCase cases[] = {
      {"fits", 200, 400, u"Short.", false, false, false},
      {"overflows", 130, 400, Lines(5), true, false, false},
      {"word wider than the box (not one the host hyphenates)", 114, 130, u"X1234567890123456789", true,
       false, true},
      {"descenders below the bottom", 110, 400, u"Typography", false, true, false},
  };
  for (const LineTestCase& c : cases) {
    const int32_t box = TextBox(100, 100, c.bottom, c.right, c.text);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Overflows(box);  // composed
    int32_t count = -1;
    EXPECT_EQ(LastLineMarked(box, &count), c.marked) << c.name;
    EXPECT_GE(count, 1) << c.name;
    EXPECT_EQ(LineRecordTestA(box, &count), c.testA) << c.name;
    EXPECT_EQ(LineRecordTestB(box, &count), c.testB) << c.name;
  }
  int32_t count = -1;
  EXPECT_FALSE(LastLineMarked(999999, &count));
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace vorn::test
