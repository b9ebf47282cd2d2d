// The ordered object list of the KV class family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVTestSupport.h"
#include "framework/KVArray.h"
#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

using test::Hold;
using test::Text;

// A string that orders itself by its text.
class Word : public KVString {
 public:
  // Word overrides Compare so that sorting goes by text: the result is the sign of
  // std::string::compare, negative when this word comes first, and the second argument is ignored.
  explicit Word(const char* text) : KVString(text) {}
  int32_t Compare(const KVObject* other, int32_t) const override {
    // The cast holds only because every array this class is compared in holds Words alone.
    const auto* w = static_cast<const Word*>(other);
    return std::string(Data()).compare(w->Data());
  }

 protected:
  // The destructor is protected, so a Word ends only through its last Release.
  ~Word() override = default;
};

std::vector<std::string> Texts(const KVArray* a) {
  std::vector<std::string> out;
  // Each element is cast to KVString, so every array given here must hold only strings.
  for (int32_t i = 0; i < a->Count(); ++i) out.push_back(Text(static_cast<const KVString*>(a->ObjectAt(i))));
  return out;
}

TEST(KVArrayTest, ElementsAreRetainedWhileHeldAndReleasedWhenRemoved) {
  KVString* s = new KVString("s");
  {
    // The array starts holding nothing; s has its own reference from new.
    auto a = Hold(new KVArray);
    EXPECT_EQ(a->Add(s), s);
    a->Add(s);
    // One reference from new and one for each of the two Adds: the array retains s once per slot,
    // even when the object is already in it.
    EXPECT_EQ(s->RefCount(), 3);
    // Remove takes out only the first slot holding s, returns that index (0) and releases one
    // reference, so s is still held once by the array.
    EXPECT_EQ(a->Remove(s), 0);
    EXPECT_EQ(s->RefCount(), 2);
    EXPECT_EQ(a->Count(), 1);
  }
  EXPECT_EQ(s->RefCount(), 1) << "the destructor released the rest";
  s->Release();
}

// Trace: [b,d], then c at index 1 gives [b,c,d], a at 0 gives [a,b,c,d], and e at Count() appends;
// an index past Count() is ignored by InsertAt.
TEST(KVArrayTest, InsertSetAndRemoveKeepTheOrder) {
  auto a = Hold(new KVArray(2));
  auto b = Hold(new KVString("b"));
  auto d = Hold(new KVString("d"));
  auto x = Hold(new KVString("x"));
  a->Add(b.get());
  a->Add(d.get());
  auto c = Hold(new KVString("c"));
  a->InsertAt(c.get(), 1);
  auto first = Hold(new KVString("a"));
  a->InsertAt(first.get(), 0);
  auto e = Hold(new KVString("e"));
  a->InsertAt(e.get(), a->Count());
  a->InsertAt(x.get(), 9);  // beyond the end: nothing
  EXPECT_EQ(Texts(a.get()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // SetAt at 2 puts x where c was and releases c; SetAt far past the end appends instead, while
  // ReplaceAt at that index changes nothing.
  a->SetAt(x.get(), 2);
  a->SetAt(x.get(), 40);          // past the end: appended
  a->ReplaceAt(first.get(), 40);  // no append
  EXPECT_EQ(Texts(a.get()), (std::vector<std::string>{"a", "b", "x", "d", "e", "x"}));
  EXPECT_EQ(c->RefCount(), 1) << "the replaced element was released";
  // IndexOf returns the first slot holding x; the appended copy sits at 5.
  EXPECT_EQ(a->IndexOf(x.get()), 2);
  // RemoveAt returns the index it removed, or -1 when the index is out of range; removing "a"
  // leaves first held by nothing but the test, so Remove(first) then finds nothing and returns -1.
  EXPECT_EQ(a->RemoveAt(0), 0);
  EXPECT_EQ(a->RemoveAt(17), -1);
  EXPECT_EQ(a->Remove(first.get()), -1);
  EXPECT_EQ(a->ObjectAt(-1), nullptr);
  EXPECT_EQ(a->ObjectAt(5), nullptr);
  // Adding the array to itself appends its own five elements once, doubling it to ten rather than
  // looping.
  a->AddAll(a.get());
  EXPECT_EQ(Texts(a.get()), (std::vector<std::string>{"b", "x", "d", "e", "x", "b", "x", "d", "e", "x"}));
  a->RemoveAll();
  EXPECT_EQ(a->Count(), 0);
  // After RemoveAll every reference the array took on x is released, leaving only the test's own.
  EXPECT_EQ(x->RefCount(), 1);
}

TEST(KVArrayTest, SortingWithTheBaseComparisonReversesAndAnOrderSorts) {
  auto plain = Hold(new KVArray);
  std::vector<test::Ref<KVString>> keep;
  for (const char* t : {"1", "2", "3", "4"}) {
    keep.push_back(Hold(new KVString(t)));
    plain->Add(keep.back().get());
  }
  // Plain strings use KVObject's Compare, which tells only whether two objects are the same; with
  // that, Sort(0, false) turns 1,2,3,4 into 4,3,2,1.
  plain->Sort(0, false);
  EXPECT_EQ(Texts(plain.get()), (std::vector<std::string>{"4", "3", "2", "1"}));

  auto words = Hold(new KVArray);
  for (const char* t : {"pear", "apple", "fig", "kiwi"}) {
    Word* w = new Word(t);
    words->Add(w);
    // The array's Add retains the Word, so this Release leaves the array as its only owner.
    w->Release();
  }
  // With Word's text order, false sorts ascending and true sorts descending.
  words->Sort(0, false);
  EXPECT_EQ(Texts(words.get()), (std::vector<std::string>{"apple", "fig", "kiwi", "pear"}));
  words->Sort(0, true);
  EXPECT_EQ(Texts(words.get()), (std::vector<std::string>{"pear", "kiwi", "fig", "apple"}));
}

TEST(KVArrayTest, ManyElementsGrowTheBlockAndFreeIt) {
  // A baseline count of live global blocks, so the check after the scope sees only this test's
  // allocations.
  const size_t live = platform::LiveGlobalBlocks();
  {
    // 1000 Adds from a small start force the storage to grow many times; ObjectAt(999) checks
    // nothing was lost across the moves.
    auto a = Hold(new KVArray(3));
    auto s = Hold(new KVString("s"));
    for (int i = 0; i < 1000; ++i) a->Add(s.get());
    EXPECT_EQ(a->Count(), 1000);
    EXPECT_EQ(a->ObjectAt(999), s.get());
    // 1000 references from the array plus the test's own.
    EXPECT_EQ(s->RefCount(), 1001);
  }
  // Leaving the scope releases the array, which frees its storage block and releases all 1000
  // references, and the last Hold then frees the string's block.
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

}  // namespace
}  // namespace vorn
