// Reading every object is linear in the document: look-ups by uid do not scan the tables.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>

#include "reader/ReaderTestUtil.h"
#include "reader/SyntheticDocument.h"

namespace vorn::test {
namespace {

// The thread's CPU time in seconds: other processes on a busy machine do not stretch it as they
// stretch wall time.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Best of five timings of reading every object, in CPU seconds.
double TimeReadingEverything(DocFile& doc, int64_t expectedRecords) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const double start = ThreadSeconds();
    const int64_t records = ReadEveryObject(doc);
    EXPECT_EQ(records, expectedRecords);
    best = std::min(best, ThreadSeconds() - start);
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
