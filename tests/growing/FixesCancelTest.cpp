// A cancel while the post-conversion fixes run: what the boxes end up as. The user's Cancel sets
// the conversion's abort flag (the user-break question's answer); here it is set when the fixes
// reach a chosen box, which the host is asked about before anything is done to it.
#include <gtest/gtest.h>

#include <string>

#include "Common/Vorn_CreateObject/EndStage.h"
#include "growing/GrowingFixture.h"

namespace vorn::test {
namespace {

// The box at which the user cancels (when the host is asked about it for the given time), and
// the context whose abort flag the cancel sets.
struct CancelPoint {
  int32_t box = 0;
  int32_t ask = 1;
  ConversionContext* ctx = nullptr;
};
CancelPoint& Cancel() {
  static CancelPoint point;
  return point;
}
int32_t BoxExistsAndCancelAtTheChosenBox(int32_t box) {
  if (box == Cancel().box && --Cancel().ask == 0 && Cancel().ctx != nullptr) Cancel().ctx->abortFlag = 1;
  return hostsim::Host::Current().boxes().BoxById(box) != nullptr ? 1 : 0;
}

class FixesCancel : public GrowingTest {
 protected:
  void SetUp() override {
    GrowingTest::SetUp();
    Cancel() = {0, 1, ctx_};
    host().Implement<hostapi::fn::XTBoxExists>(&BoxExistsAndCancelAtTheChosenBox);
  }
  void TearDown() override {
    Cancel() = {};
    GrowingTest::TearDown();
  }
  // A chain of two boxes whose text overflows; answers the head.
  int32_t Chain(double top, double left) {
    const int32_t head = TextBox(top, left, top + 30, left + 150, Lines(30));
    const int32_t next = TextBox(top + 40, left, top + 70, left + 150);
    EXPECT_EQ(host().stories().LinkBoxes(head, next), 0);
    return head;
  }
  bool Summarised() const { return log().find("TextBoxes:") != std::string::npos; }
};

// The spread pass is cancelled while it goes over the boxes: the boxes before grew, the box it
// was about to grow keeps its bounds, the chains are never walked and no summary is written.
TEST_F(FixesCancel, ACancelInTheSpreadPassEndsTheFixesWithoutTheChainsOrASummary) {
  ConversionOptions.fixTextBoxes = 1;
  ConversionOptions.fixLinkedBoxes = 1;
  const int32_t before = TextBox(50, 50, 62, 250, Lines(4));
  const int32_t head = Chain(100, 300);
  // Four lines high: its growing starts at a cycle start, where a cancel is noticed (a box of
  // one or two lines makes its first widening before that).
  const int32_t after = TextBox(600, 50, 650, 250, Lines(12));
  const std::vector<double> headBounds = Bounds(head), afterBounds = Bounds(after);
  Cancel().box = after;
  RunTextBoxFixes(ctx_);
  EXPECT_FALSE(Overflows(before)) << "grown before the cancel";
  EXPECT_EQ(Bounds(after), afterBounds) << "the cancel came before it grew";
  EXPECT_TRUE(Overflows(after));
  EXPECT_EQ(Bounds(head), headBounds) << "the chain pass did not run";
  EXPECT_FALSE(Summarised()) << log();
}

// A cancel while the last box of the first chain grows ends the chain pass at the next chain's
// step; the fixes go on to their end and say how many boxes of chains were worked on.
TEST_F(FixesCancel, ACancelAtTheEndOfAChainEndsTheChainPassButNotTheSummary) {
  ConversionOptions.fixLinkedBoxes = 1;
  // The first chain holds its text once its head has grown by a line (within its room).
  const int32_t first = TextBox(100, 50, 116, 250, Lines(3));
  const int32_t firstNext = TextBox(140, 50, 156, 250);
  ASSERT_EQ(host().stories().LinkBoxes(first, firstNext), 0);
  const int32_t second = Chain(400, 50);
  const std::vector<double> firstBounds = Bounds(first), secondBounds = Bounds(second);
  Cancel() = {firstNext, 2, ctx_};  // the spread pass asks first, then its growing
  RunTextBoxFixes(ctx_);
  EXPECT_GT(Bounds(first)[2], firstBounds[2]) << "the first chain's head took its room";
  EXPECT_FALSE(Overflows(first));
  EXPECT_EQ(Bounds(second), secondBounds) << "the second chain was not reached";
  EXPECT_NE(log().find("TextBoxes: Unlinked=0, Chains=2, Linked=2 - Spreads:1"), std::string::npos) << log();
}

// A cancel while a chain's head grows is seen when the status names the chain's next box: the
// fixes end at once, without growing that box and without a summary. The head, of one line, took
// its first widening before the cancel was seen; the story still overflows, so that widening goes.
TEST_F(FixesCancel, ACancelInsideAChainEndsTheFixesAtOnce) {
  ConversionOptions.fixLinkedBoxes = 1;
  const int32_t first = TextBox(100, 50, 116, 200, Lines(30));
  const int32_t next = TextBox(140, 50, 170, 200);
  ASSERT_EQ(host().stories().LinkBoxes(first, next), 0);
  const std::vector<double> firstBounds = Bounds(first), nextBounds = Bounds(next);
  Cancel() = {first, 2, ctx_};
  RunTextBoxFixes(ctx_);
  EXPECT_EQ(Bounds(next), nextBounds) << "not widened to its head";
  EXPECT_EQ(Bounds(first)[3], firstBounds[3]);
  EXPECT_FALSE(Summarised()) << log();
}

}  // namespace
}  // namespace vorn::test
