// The array a story keeps its units in: the units stay right through any mix of insertions and
// erasures, and a pass of insertions over it at increasing positions copies a number of units
// linear in its length, as a host's text store does, not the rest of the array at every edit.
// (The same through the host's functions, with formats and tags: HostStoriesTest.)
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hostsim/Stories.h"

namespace {

using hostsim::GapArray;

// One edit: insert `units` at `at`, or (units empty) erase [at, end).
struct Edit {
  size_t at;
  size_t end;
  std::u16string units;
};

void Apply(const Edit& e, GapArray<char16_t>* gap, std::u16string* plain) {
  if (e.units.empty()) {
    gap->erase(e.at, e.end);
    plain->erase(e.at, e.end - e.at);
  } else {
    gap->insert(e.at, e.units.begin(), e.units.end());
    plain->insert(e.at, e.units);
  }
}

TEST(GapArray, EditsGiveTheUnitsAPlainStringGives) {
  const std::vector<std::vector<Edit>> scripts = {
      {{0, 0, u"abc"}, {3, 0, u"d"}, {0, 0, u"x"}, {2, 0, u"yy"}},            // end, start, middle
      {{0, 0, u"abcdef"}, {1, 3, u""}, {0, 1, u""}, {3, 0, u"Z"}, {0, 4, u""}},  // erase to empty
      {{0, 0, u"0123456789"}, {8, 0, u"a"}, {2, 0, u"b"}, {11, 0, u"c"}, {5, 9, u""}},  // back and forth
      {{0, 0, std::u16string(40, u'q')}, {20, 0, std::u16string(30, u'r')}, {0, 0, u"s"}},  // grows
  };
  for (size_t i = 0; i < scripts.size(); ++i) {
    GapArray<char16_t> gap;
    std::u16string plain;
    for (const Edit& e : scripts[i]) {
      Apply(e, &gap, &plain);
      ASSERT_EQ(gap.str(), plain) << "script " << i;
      ASSERT_EQ(gap.size(), plain.size());
      for (size_t p = 0; p < plain.size(); ++p) ASSERT_EQ(gap[p], plain[p]) << "script " << i << " unit " << p;
    }
  }
}

TEST(GapArray, RandomEditsAgreeWithAPlainString) {
  std::mt19937 random(12345);
  GapArray<char16_t> gap;
  std::u16string plain;
  for (int step = 0; step < 3000; ++step) {
    const size_t at = plain.empty() ? 0 : random() % (plain.size() + 1);
    if (random() % 3 == 0 && at < plain.size()) {
      Apply({at, at + 1 + random() % std::min<size_t>(plain.size() - at, 5), u""}, &gap, &plain);
    } else {
      Apply({at, at, std::u16string(1 + random() % 4, char16_t(u'a' + step % 26))}, &gap, &plain);
    }
    ASSERT_EQ(gap.str(), plain) << "step " << step;
  }
  // Writes through the index and through iterators land on the right units.
  std::fill(gap.begin() + 2, gap.begin() + 5, u'#');
  plain.replace(2, 3, u"###");
  gap[0] = u'!';
  plain[0] = u'!';
  EXPECT_EQ(gap.str(), plain);
  EXPECT_TRUE(gap == std::u16string_view(plain));
  EXPECT_EQ(std::u16string(gap.begin(), gap.end()), plain);
}

TEST(GapArray, InsertsAtIncreasingPositionsCopyTheUnitsOnce) {
  constexpr size_t kLength = 100000;
  constexpr size_t kInserts = 5000;
  GapArray<uint32_t> units;
  units.insert(0, kLength, 7u);
  const uint64_t before = units.unitsMoved();
  for (size_t i = 0; i < kInserts; ++i) units.insert(i * (kLength / kInserts) + i, 1, 9u);
  // Moving the whole rest of the array each time would copy about kInserts * kLength / 2 units.
  EXPECT_LE(units.unitsMoved() - before, 3 * (kLength + kInserts)) << "a copy into a larger store, and one pass";
  ASSERT_EQ(units.size(), kLength + kInserts);
  for (size_t i = 0; i < kInserts; ++i) EXPECT_EQ(units[i * (kLength / kInserts) + i], 9u) << i;
  EXPECT_EQ(units[1], 7u);
}

}  // namespace
