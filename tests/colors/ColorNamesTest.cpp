// Host colours of swatches whose names differ only in letter case: the host holds each name once
// in any case, so every further one takes the first free " N", found in the conversion's index of
// the list's names; each colour is named with one question to the host.
#include <set>
#include <string>

#include "colors/SwatchFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

// The n-th way of writing "casevariant" in upper and lower case letters.
std::string CaseVariant(int n) {
  std::string name = "casevariant";
  for (size_t b = 0; b < name.size(); ++b) {
    if ((n >> b) & 1) name[b] = char(name[b] - 'a' + 'A');
  }
  return name;
}

TEST_F(ColorsTest, EveryCaseVariantOfANameGetsANameOfItsOwnWithOneQuestionEach) {
  constexpr int kVariants = 1100;  // more than 999
  SwatchDocument d;
  std::vector<int32_t> uids;
  for (int i = 0; i < kVariants; ++i) {
    const int32_t uid = 2000 + i;
    d.Process(uid, CaseVariant(i), 0.1, 0.2, 0.3, (i % 50) / 100.0);
    uids.push_back(uid);
  }
  d.Process(5000, "Black", 0.1, 0.1, 0.1, 0.9);  // a name the host's own colour has
  d.Process(5001, "BLACK", 0.2, 0.1, 0.1, 0.9);
  uids.push_back(5000);
  uids.push_back(5001);
  d.List(uids);
  host_->host().ClearJournal();
  ConversionContext& ctx = Build(d);
  std::set<std::u16string> names;
  for (int i = 0; i < kVariants; ++i) {
    const hostsim::HostColor* c = HostColors(ctx).Find(Swatch(ctx, 2000 + i).hostColorIndex);
    ASSERT_NE(c, nullptr) << i;
    const std::string expected = CaseVariant(i) + (i == 0 ? "" : " " + std::to_string(i + 1));
    EXPECT_EQ(c->name, std::u16string(expected.begin(), expected.end())) << i;
    names.insert(c->name);
  }
  EXPECT_EQ(names.size(), size_t(kVariants)) << "no colour without a name, no name twice";
  EXPECT_EQ(Swatch(ctx, 5000).hostColorIndex, hostapi::kColorBlack) << "the host's colour of that name";
  const hostsim::HostColor* upper = HostColors(ctx).Find(Swatch(ctx, 5001).hostColorIndex);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->name, u"BLACK 2");
  // One question per colour named, and one more for the name the host's own colour has.
  EXPECT_EQ(host_->host().CountCalls<fn::XTSetColorName>(), size_t(kVariants) + 2u);
}

}  // namespace
}  // namespace vorn::test
