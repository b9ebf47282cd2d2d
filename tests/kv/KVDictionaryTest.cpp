// The text-keyed table of the KV class family.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "KVTestSupport.h"
#include "framework/KVDictionary.h"
#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

using test::Hold;
using test::Ref;
using test::Str;
using test::Text;

std::vector<std::string> Keys(const KVDictionary* d) {
  std::vector<std::string> keys;
  // KeyTextAt walks the keys in stored order, which is sorted or insertion order depending on the
  // dictionary.
  for (int32_t i = 0; i < d->Count(); ++i) keys.push_back(d->KeyTextAt(i));
  return keys;
}

TEST(KVDictionaryTest, AnEmptyKeyFindsNothingAndStoresNothing) {
  auto d = Hold(new KVDictionary);
  auto value = Str("v");
  d->SetObject("a", value.get());
  d->ObjectFor("a");
  // lastIndex records where the last successful lookup found its key; "a" is the first entry.
  EXPECT_EQ(d->lastIndex(), 0);
  // An empty key is refused: nothing is stored, the count stays 1, and neither an empty nor a null
  // key is ever found.
  d->SetObject("", value.get());
  EXPECT_EQ(d->Count(), 1);
  EXPECT_EQ(d->ObjectFor(""), nullptr);
  EXPECT_EQ(d->ObjectFor(static_cast<const char*>(nullptr)), nullptr);
  int32_t position = -5;
  EXPECT_EQ(d->ObjectForWithPosition("", &position), nullptr);
  // The position output is left untouched when the key is empty, so a caller must set it first.
  EXPECT_EQ(position, -5) << "an empty key gives no position";
}

TEST(KVDictionaryTest, ASecondObjectUnderAKeyReleasesTheFirstAndKeepsTheCount) {
  auto d = Hold(new KVDictionary);
  KVString* first = new KVString("first");
  KVString* second = new KVString("second");
  d->SetObject("key", first);
  // One reference from new and one taken by the dictionary.
  EXPECT_EQ(first->RefCount(), 2);
  // Setting a key that is already present swaps the value in place: the old value is released, the
  // new one retained, and no second entry is added.
  d->SetObject("key", second);
  EXPECT_EQ(first->RefCount(), 1) << "the replaced value was released";
  EXPECT_EQ(second->RefCount(), 2);
  EXPECT_EQ(d->Count(), 1);
  EXPECT_EQ(d->ObjectFor("key"), second);
  first->Release();
  second->Release();
}

TEST(KVDictionaryTest, CaseCountsUnlessTheDictionaryIgnoresIt) {
  auto a = Str("A");
  auto b = Str("B");
  // The default dictionary is case sensitive and unsorted.
  auto withCase = Hold(new KVDictionary);
  withCase->SetObject("Regular", a.get());
  withCase->SetObject("regular", b.get());
  EXPECT_EQ(withCase->Count(), 2);
  EXPECT_EQ(withCase->ObjectFor("REGULAR"), nullptr);

  // The first constructor argument makes keys compare without case: "regular" matches "Regular",
  // so the second SetObject only replaces the value.
  auto folded = Hold(new KVDictionary(true, false));
  folded->SetObject("Regular", a.get());
  folded->SetObject("regular", b.get());
  EXPECT_EQ(folded->Count(), 1);
  EXPECT_EQ(folded->ObjectFor("REGULAR"), b.get());
  // The stored key keeps the spelling it was first given, even after the value under it has
  // changed.
  EXPECT_EQ(Keys(folded.get()), std::vector<std::string>{"Regular"}) << "the first spelling stays the key";
}

TEST(KVDictionaryTest, SortedKeepsKeyOrderAndUnsortedKeepsInsertionOrder) {
  auto v = Str("v");
  // The second constructor argument keeps the keys sorted as they are added.
  auto sorted = Hold(new KVDictionary(false, true));
  auto unsorted = Hold(new KVDictionary);
  for (const char* key : {"d", "b", "a", "c"}) {
    sorted->SetObject(key, v.get());
    unsorted->SetObject(key, v.get());
  }
  EXPECT_EQ(Keys(sorted.get()), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Keys(unsorted.get()), (std::vector<std::string>{"d", "b", "a", "c"}));
  int32_t found = 0;
  // Find returns the index where the key is or would go and sets found to 1 or 0; "bb" falls
  // between "b" at 1 and "c" at 2, so 2.
  EXPECT_EQ(sorted->Find("bb", &found), 2);
  EXPECT_EQ(found, 0) << "the insertion point of a missing key";
  EXPECT_EQ(sorted->Find("a", &found), 0);
  EXPECT_EQ(found, 1);
  // An unsorted dictionary has no order to search, so a missing key's place is the end, here
  // Count() = 4.
  EXPECT_EQ(unsorted->Find("e", &found), 4) << "unsorted: the end";
}

TEST(KVDictionaryTest, ASortedDictionaryFindsEveryKeyByHalving) {
  std::vector<std::string> keys;
  // 7919 shares no factor with 1000, so i * 7919 % 1000 is different for each i below 1000 and the
  // 300 keys are distinct.
  for (int i = 0; i < 300; ++i) keys.push_back("key" + std::to_string(i * 7919 % 1000));
  // A fixed seed keeps the shuffled insertion order the same on every run.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  auto d = Hold(new KVDictionary(false, true));
  std::vector<Ref<KVString>> values;
  for (const std::string& k : keys) {
    values.push_back(Str(k.c_str()));
    d->SetObject(k.c_str(), values.back().get());
  }
  std::vector<std::string> expected = keys;
  // std::sort orders the strings byte by byte ("key10" before "key2"), the same order the
  // dictionary keeps.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Keys(d.get()), expected);
  for (const std::string& k : keys) {
    const auto* value = static_cast<const KVString*>(d->ObjectFor(k.c_str()));
    ASSERT_NE(value, nullptr) << k;
    EXPECT_EQ(Text(value), k);
  }
  // "key" sorts before every stored key, and "zzz" after all of them, so both lookups test the
  // ends of the search.
  EXPECT_EQ(d->ObjectFor("key"), nullptr) << "a prefix of every key";
  EXPECT_EQ(d->ObjectFor("zzz"), nullptr);
}

TEST(KVDictionaryTest, RemovingAKeyKeepsTheOtherKeysAndTheirValues) {
  auto d = Hold(new KVDictionary);
  for (const char* key : {"alpha", "be", "gamma", "delta"}) d->SetString(key, key);
  d->Remove("be");
  // After "be" is removed the order is alpha, gamma, delta; RemoveAt(0) drops alpha, and epsilon
  // is then appended after delta.
  d->RemoveAt(0);
  d->SetString("epsilon", "epsilon");
  EXPECT_EQ(Keys(d.get()), (std::vector<std::string>{"gamma", "delta", "epsilon"}));
  for (const char* key : {"gamma", "delta", "epsilon"}) EXPECT_EQ(Text(d->StringFor(key)), key);
  d->RemoveAt(7);  // out of range: nothing
  d->Remove("missing");
  EXPECT_EQ(d->Count(), 3);
  KVObject* delta = d->ObjectFor("delta");
  // RemoveObject finds the entry by its value object; here only "delta" holds that value.
  d->RemoveObject(delta);
  EXPECT_EQ(Keys(d.get()), (std::vector<std::string>{"gamma", "epsilon"}));
  d->RemoveAll();
  EXPECT_EQ(d->Count(), 0);
  // After RemoveAll the dictionary takes new keys from an empty start.
  d->SetString("again", "x");
  EXPECT_EQ(Keys(d.get()), std::vector<std::string>{"again"});
}

TEST(KVDictionaryTest, TypedValuesReadBackByKeyAndByIndex) {
  auto d = Hold(new KVDictionary);
  d->SetInt("count", -42);
  d->SetReal("ratio", 2.5);
  d->SetFlag("on", 1);
  d->SetFlag("off", 0);
  d->SetString("text", "12.5");
  auto child = Hold(new KVDictionary);
  d->SetChild("child", child.get());
  auto object = Str("7");
  // Stored under a key made from the number 15; it is the seventh entry, at index 6.
  d->SetObjectForNumber(15, object.get());

  EXPECT_EQ(d->IntFor("count", 0), -42);
  // SetInt wraps the number in an object marked with kValueKindInt; SetReal uses kValueKindReal.
  EXPECT_EQ(d->ObjectFor("count")->tag, kValueKindInt);
  EXPECT_DOUBLE_EQ(d->RealFor("ratio", 0), 2.5);
  EXPECT_EQ(d->ObjectFor("ratio")->tag, kValueKindReal);
  EXPECT_TRUE(d->FlagFor("on"));
  EXPECT_FALSE(d->FlagFor("off"));
  EXPECT_FALSE(d->FlagFor("missing"));
  // NumberFor reads a string value as a number; a missing key gives 0.
  EXPECT_DOUBLE_EQ(d->NumberFor("text"), 12.5);
  EXPECT_EQ(d->IntFor("missing", 9), 9);
  EXPECT_DOUBLE_EQ(d->NumberFor("missing"), 0);
  EXPECT_EQ(d->ChildFor("child"), child.get());
  // SetChild marks the child dictionary itself with kValueKindChild.
  EXPECT_EQ(child->tag, kValueKindChild);
  EXPECT_EQ(d->ChildFor("text"), nullptr);
  // A lookup of the wrong kind falls back: IntFor gives its default, ChildFor gives null.
  EXPECT_EQ(d->IntFor("child", 5), 5) << "a child holds no number";
  // StringFor never returns null here: a child or a missing key gives an empty string.
  EXPECT_EQ(d->StringFor("child")->Length(), 0);
  EXPECT_EQ(d->StringFor("missing")->Length(), 0);
  EXPECT_EQ(d->ObjectForNumber(15), object.get());

  // Index reads follow insertion order: count is 0, ratio 1 and text 4; an out-of-range index
  // gives 0, null or an empty key text.
  EXPECT_EQ(d->IntAt(0), -42);
  EXPECT_DOUBLE_EQ(d->RealAt(1), 2.5);
  EXPECT_EQ(d->IntAt(99), 0);
  EXPECT_EQ(d->ObjectAt(-1), nullptr);
  auto key = Hold(d->KeyAt(4));
  EXPECT_EQ(Text(key.get()), "text");
  EXPECT_STREQ(d->KeyTextAt(99), "");
  int32_t position = 0;
  d->ObjectForWithPosition("on", &position);
  // The position given for "on", at index 2, is 3: positions count one higher than the indexes
  // used by IntAt and KeyAt.
  EXPECT_EQ(position, 3);
}

TEST(KVDictionaryTest, KeyComparisonOrdersBytesAndPrefixesFirst) {
  auto d = Hold(new KVDictionary);
  // CompareKey returns 1 for equal keys, 0 when the first sorts before the second and -1 when it
  // sorts after.
  EXPECT_EQ(d->CompareKey("abc", "abc"), 1);
  EXPECT_EQ(d->CompareKey("ab", "abc"), 0) << "a prefix sorts first";
  EXPECT_EQ(d->CompareKey("abd", "abc"), -1);
  // 0xE9 read as unsigned lies above 'z' (0x7A), so it sorts after it.
  EXPECT_EQ(d->CompareKey("\xE9", "z"), -1) << "bytes compare unsigned";
  EXPECT_EQ(KVDictionary::LowerChar('Q'), 'q');
  // Only letters are lowered; '[' comes just after 'Z' in ASCII and stays as it is.
  EXPECT_EQ(KVDictionary::LowerChar('['), '[');
}

TEST(KVDictionaryTest, TheDictionaryReleasesItsValuesAndFreesItsBlocks) {
  const size_t live = platform::LiveGlobalBlocks();
  KVString* value = new KVString("kept");
  {
    auto d = Hold(new KVDictionary);
    for (int i = 0; i < 40; ++i) d->SetObject(("k" + std::to_string(i)).c_str(), value);
    // The same object under 40 keys is retained once per key, plus its own reference.
    EXPECT_EQ(value->RefCount(), 41);
  }
  EXPECT_EQ(value->RefCount(), 1);
  value->Release();
  // By now the string's last reference is gone as well, so the dictionary's blocks and the
  // string's block have all been freed.
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

}  // namespace
}  // namespace vorn
