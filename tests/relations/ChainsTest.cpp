// Text chains: the reader's chain records become linked text boxes whose story runs through them.
#include "RelationsFixture.h"
#include "Common/Vorn_CreateObject/Spreads.h"

namespace vorn::test {
namespace {

using Chains = RelationsTest;

TEST_F(Chains, FramesOnTheSpreadsPagesAreLinkedInTheirOrder) {
  ASSERT_EQ(XTInsertPages(Document(), 1, 1, kJoinRightPage, 0, 1), 0);
  const int32_t t1 = TextBox(10, 10, 100, 100), t2 = TextBox(10, 700, 100, 800), t3 = TextBox(200, 10, 300, 100);
  Thread(t2, 11);
  Thread(t1, 0, {11, 12, 13});
  Thread(t3, 12);
  LinkTextChains(ctx, 0);
  EXPECT_EQ(StoryBoxes(t1), (std::vector<int32_t>{t1, t2, t3}));
  EXPECT_EQ(ctx->recordArrays.threads, 0u);
}

// On a master spread a chain is linked across the spread's pages (from a left master page on to
// its right one), never to a frame of another spread.
TEST_F(Chains, OnMasterSpreadsFramesAreLinkedAcrossTheSpreadsPagesOnly) {
  ASSERT_EQ(XTInsertPages(Document(), 1, 1, kJoinRightPage, 0, 1), 0);
  const int32_t t1 = TextBox(10, 10, 100, 100), t2 = TextBox(10, 700, 100, 800);
  ASSERT_EQ(XTInsertPages(Document(), 2, 1, kNewSpreadPage, 0, 1), 0);
  ASSERT_EQ(GoToPage(Document(), 3), 0);
  const int32_t t3 = TextBox(10, 10, 100, 100);
  Thread(t1, 0, {11, 12, 13});
  Thread(t2, 11);
  Thread(t3, 12);
  LinkTextChains(ctx, 1);
  EXPECT_EQ(StoryBoxes(t1), (std::vector<int32_t>{t1, t2}));
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(t3, &story, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(StoryBoxes(t3), (std::vector<int32_t>{t3}));
}

// A frame of several columns is one frame object per column in the chain's list: the next frame
// follows its last column.
TEST_F(Chains, AFrameOfSeveralColumnsIsFollowedAfterItsLastColumn) {
  const int32_t t1 = TextBox(10, 10, 100, 100), t2 = TextBox(200, 10, 300, 100);
  const int32_t t3 = TextBox(400, 10, 500, 100), t4 = TextBox(600, 10, 700, 100);
  const auto thread = [&](int32_t box, int32_t previous, int32_t columns, std::vector<int32_t> frames = {}) {
    Thread(box, previous, frames);
    auto* records = static_cast<ThreadRecord*>(LockMemHandle(ctx->recordArrays.threads));
    records[MemHandleCount(ctx->recordArrays.threads) - 1].columns = columns;
    UnlockMemHandle(ctx->recordArrays.threads);
  };
  thread(t3, 13, 1);
  thread(t1, 0, 1, {11, 12, 13, 14, 15, 16});
  thread(t4, 14, 2);
  thread(t2, 11, 2);
  LinkTextChains(ctx, 0);
  EXPECT_EQ(StoryBoxes(t1), (std::vector<int32_t>{t1, t2, t3, t4}));
  EXPECT_EQ(ctx->recordArrays.threads, 0u);
}

// The next frame of a chain lies on a later spread: the chain is linked as far as it is converted
// and goes on when that spread's frames come.
TEST_F(Chains, AChainGoesOnAcrossSpreads) {
  const int32_t t1 = TextBox(10, 10, 100, 100), t2 = TextBox(200, 10, 300, 100);
  Thread(t1, 0, {11, 12, 13, 14});
  Thread(t2, 11);
  LinkTextChains(ctx, 0);
  EXPECT_EQ(StoryBoxes(t1), (std::vector<int32_t>{t1, t2}));
  ASSERT_EQ(MemHandleCount(ctx->recordArrays.threads), 1);  // the chain waits at t2
  ASSERT_EQ(XTInsertPages(Document(), 1, 1, kNewSpreadPage, 0, 1), 0);
  ASSERT_EQ(GoToPage(Document(), 2), 0);
  const int32_t t3 = TextBox(10, 10, 100, 100), t4 = TextBox(200, 10, 300, 100);
  Thread(t4, 13);
  Thread(t3, 12);
  LinkTextChains(ctx, 0);
  EXPECT_EQ(StoryBoxes(t1), (std::vector<int32_t>{t1, t2, t3, t4}));
  EXPECT_EQ(ctx->recordArrays.threads, 0u);
}

// A frame that made no box is passed over: the frames around it are still linked in order.
TEST_F(Chains, AFrameWithoutABoxIsPassedOver) {
  const int32_t t2 = TextBox(10, 10, 100, 100), t3 = TextBox(200, 10, 300, 100);
  Thread(0, 0, {11, 12, 13});
  Thread(t2, 11);
  Thread(t3, 12);
  LinkTextChains(ctx, 0);
  EXPECT_EQ(StoryBoxes(t2), (std::vector<int32_t>{t2, t3}));
}

TEST_F(Chains, LinkingJoinsTheStoriesText) {
  const int32_t t1 = TextBox(10, 10, 100, 100), t2 = TextBox(200, 10, 300, 100);
  ASSERT_EQ(InsertStoryText(t1, 0, 3, u"one"), 0);
  ASSERT_EQ(InsertStoryText(t2, 0, 3, u"two"), 0);
  EXPECT_TRUE(LinkTwoTextBoxes(t1, t2, 1));
  EXPECT_FALSE(LinkTwoTextBoxes(t1, t2, 1));  // already one story
  int32_t story = 0, length = 0;
  ASSERT_EQ(XTGetBoxText(t2, &story, nullptr, nullptr, &length), 0);
  EXPECT_EQ(length, 6);
  const nlohmann::json stories = Saved()["stories"];
  ASSERT_EQ(stories.size(), 1u);
  EXPECT_EQ(stories[0]["text"], "onetwo");
  EXPECT_EQ(stories[0]["boxes"], (std::vector<int32_t>{SavedIdOf(t1), SavedIdOf(t2)}));
}

}  // namespace
}  // namespace vorn::test
