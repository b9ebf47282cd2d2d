// Whether a text chain keeps the widening its growing gave it, judged by its story's overflow on
// the chain's last box wherever the growing started or stopped: a chain pass stopped before the
// chain's end (its count limit, a cancel), a chain's head grown from inside another box's text.
// Included once by each deliverable's test program.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/EndStage.h"
#include "growing/GrowingFixture.h"

namespace vorn::test {

namespace chain_judging {

// How the host is made to answer: a box whose records hold no line gets an end record without
// the overflow marker (its text ends where it starts), and the first question about the next box
// of a chosen box answers that there is none (the host gave the fixes' count a shorter chain).
// A cancel is set when the host is asked whether a chosen box exists for the given time.
struct Hooks {
  int32_t shortAfter = 0;
  int32_t cancelAt = 0;
  int32_t cancelAsk = 0;
  ConversionContext* ctx = nullptr;
};
inline Hooks& Hook() {
  static Hooks hooks;
  return hooks;
}

inline int32_t LineRecordsUnmarkedWithoutLines(const int32_t* box, const int32_t* zero, int32_t, int32_t,
                                               hostapi::HostHandle* out) {
  if (out == nullptr || box == nullptr || zero == nullptr) return hostapi::kErrBadParam;
  hostsim::Host& host = hostsim::Host::Current();
  hostsim::HostStory* story = host.stories().ForBox(*box, true);
  if (story == nullptr) return hostapi::kErrBadId;
  std::vector<uint8_t> records = host.textLayout().LineRecords(host, *story, *box);
  if (records.size() == size_t(kLineRecordBytes)) std::memcpy(records.data() + 36, records.data() + 8, 4);
  *out = host.boxes().NewHandle(std::move(records));
  return 0;
}

inline int32_t NextChainBoxShortOnce(int32_t box) {
  if (box == Hook().shortAfter) {
    Hook().shortAfter = 0;
    return 0;
  }
  const hostsim::HostStory* s = hostsim::Host::Current().stories().ForBox(box, false);
  if (s == nullptr) return 0;
  for (size_t i = 0; i + 1 < s->boxes.size(); ++i)
    if (s->boxes[i] == box) return s->boxes[i + 1];
  return 0;
}

inline int32_t BoxExistsCancelling(int32_t box) {
  if (box == Hook().cancelAt && --Hook().cancelAsk == 0 && Hook().ctx != nullptr) Hook().ctx->abortFlag = 1;
  return hostsim::Host::Current().boxes().BoxById(box) != nullptr ? 1 : 0;
}

}  // namespace chain_judging

enum class ChainStop { kCountLimit, kCancel };

class ChainJudging : public GrowingTest {
 protected:
  void SetUp() override {
    GrowingTest::SetUp();
    chain_judging::Hook() = {};
    chain_judging::Hook().ctx = ctx_;
    host().Implement<hostapi::fn::XTGetLineRecords>(&chain_judging::LineRecordsUnmarkedWithoutLines);
    host().Implement<hostapi::fn::XTNextChainBox>(&chain_judging::NextChainBoxShortOnce);
    host().Implement<hostapi::fn::XTBoxExists>(&chain_judging::BoxExistsCancelling);
  }
  void TearDown() override {
    chain_judging::Hook() = {};
    GrowingTest::TearDown();
  }

  // A chain whose story never fits: a head of one line, a box too low for a line, and a last box.
  // The chain pass stops after the middle box; the head's widening did not end the overflow, so
  // it goes, although the middle box's records (no line, no marker) do not show the overflow.
  void ChainStoppedAfterAMiddleBox(ChainStop stop) {
    const int32_t head = TextBox(100, 50, 116, 200, Lines(30));
    const int32_t middle = TextBox(140, 50, 142, 200);
    const int32_t last = TextBox(160, 50, 190, 200);
    ASSERT_EQ(host().stories().LinkBoxes(head, middle), 0);
    ASSERT_EQ(host().stories().LinkBoxes(middle, last), 0);
    ASSERT_TRUE(Overflows(last));
    int32_t count = 0;
    ASSERT_FALSE(LastLineMarked(middle, &count)) << "the middle box holds no line";
    if (stop == ChainStop::kCountLimit) {
      chain_judging::Hook().shortAfter = middle;
    } else {
      // Asked by the spread pass, then by the chain pass before it grows the box: the cancel is
      // seen at the step to the last box.
      chain_judging::Hook().cancelAt = middle;
      chain_judging::Hook().cancelAsk = 2;
    }
    const std::vector<double> headBounds = Bounds(head), lastBounds = Bounds(last);
    RunTextBoxFixes(ctx_);
    EXPECT_GT(ctx_->boxCounter, 1) << "the head and the middle box were grown";
    EXPECT_EQ(Bounds(last), lastBounds) << "the chain pass stopped before the last box";
    EXPECT_TRUE(Overflows(last));
    EXPECT_EQ(Bounds(head)[1], headBounds[1]);
    EXPECT_EQ(Bounds(head)[3], headBounds[3]) << "the head's widening goes";
  }

  // A chain whose head is anchored in the text of an unlinked box too small for its own text: the
  // head grows inside that box's growing. When its chain still overflows the head gets its
  // starting width back, and keeps it through the chain pass; when its growth ends the overflow,
  // it keeps it.
  void ChainHeadGrownInsideAnotherBox(bool fits) {
    const int32_t outer = TextBox(100, 50, 120, 300, Lines(10));
    const int32_t head = fits ? TextBox(400, 50, 416, 250, Lines(3)) : TextBox(400, 50, 430, 200, Lines(40));
    const int32_t next = fits ? TextBox(440, 50, 456, 250) : TextBox(500, 50, 530, 150);
    ASSERT_EQ(host().stories().LinkBoxes(head, next), 0);
    host().boxes().BoxById(head)->anchoredIn = outer;
    host().stories().ForBox(outer, false)->anchoredBoxes.push_back(head);
    ASSERT_TRUE(Overflows(outer));
    ASSERT_TRUE(Overflows(head));
    const std::vector<double> start = Bounds(head);
    RunTextBoxFixes(ctx_);
    EXPECT_FALSE(Overflows(outer));
    // The host sets the anchored head in the box's text: its size counts, not its place.
    const std::vector<double> grown = Bounds(head);
    const double startWidth = start[3] - start[1], width = grown[3] - grown[1];
    if (fits) {
      EXPECT_FALSE(Overflows(head));
      EXPECT_GT(grown[2] - grown[0], start[2] - start[0]) << "the head's growth stays";
      EXPECT_GE(width, startWidth);
    } else {
      EXPECT_TRUE(Overflows(head));
      EXPECT_EQ(width, startWidth) << "the head's widening goes";
    }
  }
};

// The tests themselves, one program of each deliverable including this once.
TEST_F(ChainJudging, AChainPassStoppedByItsCountJudgesTheChainOnItsLastBox) {
  ChainStoppedAfterAMiddleBox(ChainStop::kCountLimit);
}

TEST_F(ChainJudging, AChainPassStoppedByACancelJudgesTheChainOnItsLastBox) {
  ChainStoppedAfterAMiddleBox(ChainStop::kCancel);
}

TEST_F(ChainJudging, AChainHeadGrownInsideAnotherBoxLosesAWideningThatLeavesItsChainOverflowing) {
  ChainHeadGrownInsideAnotherBox(false);
}

TEST_F(ChainJudging, AChainHeadGrownInsideAnotherBoxKeepsAGrowthThatEndsTheOverflow) {
  ChainHeadGrownInsideAnotherBox(true);
}

}  // namespace vorn::test
