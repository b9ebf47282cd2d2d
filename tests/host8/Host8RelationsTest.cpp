// The host-8 deliverable converts the documents of tests/relations/ConvertedRelationsTest.cpp to
// the same groups and chains.
#include "relations/RelationDocuments.h"

namespace vorn::test {
namespace {

TEST_F(RelationConversion, Host8SavesAMastersGroupAndThePasteboardsGroup) {
  ASSERT_EQ(host_->host().hostVersion(), 8);
  ExpectMasterAndPasteboardGroups(Converted(MasterGroupDocument()));
}

TEST_F(RelationConversion, Host8LinksAStoryThroughFourFramesOfOneAndTwoColumns) {
  ExpectFourFrameChain(Converted(FourFrameChainDocument()));
}

TEST_F(RelationConversion, Host8KeepsAMastersChainAndGroupAcrossItsPagesWhole) {
  ExpectMasterChainAndGroupAcrossPages(Converted(MasterAcrossPagesDocument()));
}

}  // namespace
}  // namespace vorn::test
