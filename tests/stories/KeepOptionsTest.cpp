// Keep options of paragraph styles and of paragraphs' own runs in the host-9 deliverable's saved
// documents (the table is in KeepOptions.h; tests/host8 runs it with the host-8 deliverable).
#include "stories/KeepOptions.h"

namespace vorn::test {
namespace {

TEST_F(KeepOptionsTest, EveryKeepOptionIsSavedAsInDesignSetsIt) {
  ASSERT_EQ(host_->host().hostVersion(), 9);
  ConvertAndCheckEveryCase();
}

}  // namespace
}  // namespace vorn::test
