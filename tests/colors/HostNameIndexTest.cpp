// The conversion's index of the names taken in the host's lists: the retry of a refused name
// asks the host only for names it does not know to be taken, learns from the host's refusals,
// and goes on where the last retry of the same name ended.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/HostNameIndex.h"

namespace vorn::test {
namespace {

// A host list that holds names compared with the ASCII letters folded, and counts what it is
// asked.
struct FakeList {
  std::set<std::u16string> held;  // folded
  std::vector<std::u16string> asked;
  std::set<std::u16string> refuseOtherwise;  // refused for another reason than the name

  NameOffer Offer(const std::u16string& name) {
    asked.push_back(name);
    if (refuseOtherwise.count(name) != 0) return NameOffer::kRefused;
    if (!held.insert(FoldNameCase(name)).second) return NameOffer::kInUse;
    return NameOffer::kAccepted;
  }
};

std::u16string Numbered(const std::u16string& base, int32_t n) { return base + NumberSuffix(n); }

std::u16string OfferTo(TakenNames& names, FakeList& list, const std::u16string& name, int32_t last = 999) {
  return names.Offer(
      name, last, [&](int32_t n) { return Numbered(name, n); },
      [&](const std::u16string& s) { return list.Offer(s); });
}

TEST(HostNameIndex, FoldsOnlyTheAsciiLetters) {
  EXPECT_EQ(FoldNameCase(u"Grün ÄB-9z"), u"grün Äb-9z");
  EXPECT_EQ(NumberSuffix(12), u" 12");
}

TEST(HostNameIndex, CaseVariantsTakeTheNextFreeNumberWithOneQuestionEach) {
  TakenNames names;
  FakeList list;
  EXPECT_EQ(OfferTo(names, list, u"Gold"), u"Gold");
  EXPECT_EQ(OfferTo(names, list, u"GOLD"), u"GOLD 2");
  EXPECT_EQ(OfferTo(names, list, u"gold"), u"gold 3");
  EXPECT_EQ(OfferTo(names, list, u"gOLD"), u"gOLD 4");
  // Known to be taken: neither the name nor the numbers before the free one are asked.
  EXPECT_EQ(list.asked, (std::vector<std::u16string>{u"Gold", u"GOLD 2", u"gold 3", u"gOLD 4"}));
}

TEST(HostNameIndex, NamesTheHostHoldsAreLearnedFromItsRefusal) {
  TakenNames names;
  FakeList list;
  list.held = {u"black", u"black 2"};  // the host's own, unknown to the index
  EXPECT_EQ(OfferTo(names, list, u"Black"), u"Black 3");
  EXPECT_EQ(list.asked.size(), 3u);
  list.asked.clear();
  EXPECT_EQ(OfferTo(names, list, u"BLACK"), u"BLACK 4");
  EXPECT_EQ(list.asked, std::vector<std::u16string>{u"BLACK 4"});
  EXPECT_TRUE(names.Taken(u"BLACK 2"));
}

TEST(HostNameIndex, ANumberTakenByAnotherNameIsPassedOver) {
  TakenNames names;
  FakeList list;
  OfferTo(names, list, u"Red");
  OfferTo(names, list, u"red 3");  // a name of the document's own
  EXPECT_EQ(OfferTo(names, list, u"RED"), u"RED 2");
  EXPECT_EQ(OfferTo(names, list, u"rEd"), u"rEd 4");
}

TEST(HostNameIndex, ARefusalForAnotherReasonTriesTheNextNumberButIsNotTaken) {
  TakenNames names;
  FakeList list;
  OfferTo(names, list, u"Body");
  list.refuseOtherwise = {u"BODY 2"};
  EXPECT_EQ(OfferTo(names, list, u"BODY"), u"BODY 3");
  EXPECT_FALSE(names.Taken(u"BODY 2"));
  list.refuseOtherwise.clear();
  EXPECT_EQ(OfferTo(names, list, u"Body"), u"Body 2") << "the number refused otherwise is free again";
}

// Numbers whose names something else of the document holds (in any case) are passed over without
// asking the host; the name itself is still offered, and the next retry starts after them.
TEST(HostNameIndex, NumberedNamesOthersHoldArePassedOverWithoutAsking) {
  TakenNames names;
  FakeList list;
  const HeldNames held = {u"a 2", u"a 3", u"a"};
  const auto offer = [&](const std::u16string& name) {
    return names.Offer(
        name, 99, [&](int32_t n) { return Numbered(name, n); },
        [&](const std::u16string& s) { return list.Offer(s); }, &held);
  };
  EXPECT_EQ(offer(u"A"), u"A");
  EXPECT_EQ(offer(u"a"), u"a 4");
  EXPECT_EQ(offer(u"A 2"), u"A 2") << "a name itself is offered even when it is held";
  EXPECT_EQ(offer(u"a"), u"a 5");
  EXPECT_EQ(list.asked, (std::vector<std::u16string>{u"A", u"a 4", u"A 2", u"a 5"}));
}

TEST(HostNameIndex, TheRetryEndsAtTheLastNumberOrWhenTheHostSaysStop) {
  TakenNames names;
  FakeList list;
  OfferTo(names, list, u"A");
  EXPECT_EQ(OfferTo(names, list, u"a", 3), u"a 2");
  EXPECT_EQ(OfferTo(names, list, u"a", 3), u"a 3");
  list.asked.clear();
  EXPECT_EQ(OfferTo(names, list, u"a", 3), u"") << "2 and 3 are taken";
  EXPECT_TRUE(list.asked.empty()) << "everything was known";
  const std::u16string stopped = names.Offer(
      u"Z", 99, [](int32_t n) { return Numbered(u"Z", n); },
      [&](const std::u16string& s) {
        list.asked.push_back(s);
        return NameOffer::kStop;
      });
  EXPECT_EQ(stopped, u"");
  EXPECT_EQ(list.asked.back(), u"Z") << "only the name was asked";
  EXPECT_FALSE(names.Taken(u"Z"));
}

TEST(HostNameIndex, StyleSheetNamesFollowTheirPlaces) {
  StyleSheetNames sheets;
  sheets.Put(0, u"Normal");
  sheets.Put(1, u"Body");
  EXPECT_EQ(sheets.Find(u"Body"), 1);
  EXPECT_EQ(sheets.Find(u"body"), -1) << "the look-up is by the exact name";
  EXPECT_TRUE(sheets.taken.Taken(u"BODY"));
  sheets.Put(1, u"Text");
  EXPECT_EQ(sheets.Find(u"Body"), -1);
  EXPECT_FALSE(sheets.taken.Taken(u"body")) << "a renamed sheet frees its old name";
  EXPECT_EQ(sheets.Find(u"Text"), 1);
  sheets.Put(1, u"TEXT");
  EXPECT_TRUE(sheets.taken.Taken(u"text"));
  EXPECT_EQ(sheets.Find(u"TEXT"), 1);
}

}  // namespace
}  // namespace vorn::test
