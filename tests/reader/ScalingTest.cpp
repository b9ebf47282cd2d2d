// Reading every object is linear in the document: look-ups by uid do not scan the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "reader/ReaderTestUtil.h"
#include "reader/SyntheticDocument.h"

namespace vorn::test {
namespace {

// Best of three timings of reading every object, in seconds.
double TimeReadingEverything(DocFile& doc, int64_t expectedRecords) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const int64_t records = ReadEveryObject(doc);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(records, expectedRecords);
    best = std::min(best, took.count());
  }
  return best;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimingsMeaningful = false;  // the sanitizer's shadow memory distorts the ratio
#else
constexpr bool kTimingsMeaningful = true;
#endif

TEST(ReaderScaling, TenTimesTheObjectsTakeAboutTenTimesAsLong) {
  if (!kTimingsMeaningful) GTEST_SKIP() << "timings are checked in the plain build only";
  auto small = OpenFixture(SyntheticDocument(10000));
  auto large = OpenFixture(SyntheticDocument(100000));
  ASSERT_EQ(large->objectIndex.objects.size(), 100000u);
  const double tSmall = TimeReadingEverything(*small, 30000);
  const double tLarge = TimeReadingEverything(*large, 300000);
  EXPECT_LT(tLarge, 20 * tSmall + 0.05) << "10 000 objects: " << tSmall << " s, 100 000: " << tLarge << " s";
  EXPECT_FALSE(large->problems.damaged);
}

}  // namespace
}  // namespace vorn::test
