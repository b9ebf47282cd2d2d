// The host-8 build sizes anchored tables without the two Table XTension calls the host-9 build
// makes: whether the table keeps its proportions and the sized bounds.
#include <gtest/gtest.h>

#include "Common/Vorn_CreateObject/TableParts.h"
#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace {

TEST(Host8TableSizing, AsksNothingOfTheTableXTension) {
  vorn::test::BoundHost h;
  const int32_t box = h->boxes().AddBox().id;
  const hostapi::Fixed bounds[4] = {0, 0, 100 * hostapi::kFixedOne, 200 * hostapi::kFixedOne};
  h->ClearJournal();
  vorn::TableKeepsProportions(box);
  vorn::PassBoundsToTable(box, bounds);
  EXPECT_EQ(h->CountCalls<hostapi::fn::XTGetTableKeepsProportions>(), 0u);
  EXPECT_EQ(h->CountCalls<hostapi::fn::XTSetTableBounds>(), 0u);
  EXPECT_TRUE(h->journal().empty());
}

}  // namespace
