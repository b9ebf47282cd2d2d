// Keep options in the host-8 deliverable's shorter paragraph records: the same table as the
// host-9 deliverable's (stories/KeepOptions.h), saved alike.
#include "stories/KeepOptions.h"

namespace vorn::test {
namespace {

TEST_F(KeepOptionsTest, Host8SavesEveryKeepOptionAsInDesignSetsIt) {
  ASSERT_EQ(host_->host().hostVersion(), 8);
  ConvertAndCheckEveryCase();
}

}  // namespace
}  // namespace vorn::test
