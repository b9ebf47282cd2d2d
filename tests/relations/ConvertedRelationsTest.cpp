// Whole conversions of the groups and chains real files showed lost: groups on masters and on the
// pasteboard, a chain through frames of several columns met out of order, a master's chain and
// group across its pages (tests/host8 converts the same documents with the host-8 deliverable).
#include "RelationDocuments.h"

namespace vorn::test {
namespace {

TEST_F(RelationConversion, AMastersGroupIsSavedOnTheMasterAndOnThePageMadeFromIt) {
  ExpectMasterAndPasteboardGroups(Converted(MasterGroupDocument()));
}

TEST_F(RelationConversion, AStoryThroughFourFramesOfOneAndTwoColumnsIsOneChainInItsOrder) {
  ExpectFourFrameChain(Converted(FourFrameChainDocument()));
}

TEST_F(RelationConversion, AMastersChainAndGroupAcrossItsPagesStayWholeOnItAndOnAPageSpread) {
  ExpectMasterChainAndGroupAcrossPages(Converted(MasterAcrossPagesDocument()));
}

}  // namespace
}  // namespace vorn::test
