// Paragraphs aligned toward and away from the spine in the host-8 deliverable's saved documents:
// the same document as the host-9 deliverable's (stories/SpineDocument.h), saved alike.
#include "stories/SpineDocument.h"

namespace vorn::test {
namespace {

TEST_F(SpineAlignmentTest, Host8AlignsParagraphsByTheSideOfTheirPage) {
  ASSERT_EQ(host_->host().hostVersion(), 8);
  ConvertAndCheckFacingDocument();
}

}  // namespace
}  // namespace vorn::test
