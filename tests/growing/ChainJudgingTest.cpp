// A chain's widening judged on the chain's last box (host-9 build; tests/host8 runs the same
// with the host-8 build).
#include "growing/ChainJudging.h"

namespace vorn::test {
namespace {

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

}  // namespace
}  // namespace vorn::test
