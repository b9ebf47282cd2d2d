// Reference counting of the KV class family.
#include <gtest/gtest.h>

#include "framework/KVObject.h"
#include "framework/KVString.h"
#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

// Counts its own destruction.
class Probe : public KVObject {
 public:
  // The counter is kept by the test; the probe only adds to it.
  explicit Probe(int* destroyed) : destroyed_(destroyed) {}

 protected:
  // Protected, so a Probe can end only through Release.
  ~Probe() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(KVObjectTest, TheLastReleaseDeletesTheObjectAndNoEarlierOne) {
  int destroyed = 0;
  Probe* p = new Probe(&destroyed);
  // A new object starts with one reference, owned by its creator, and a tag of 0.
  EXPECT_EQ(p->RefCount(), 1);
  EXPECT_EQ(p->tag, 0);
  EXPECT_EQ(p->Retain(), p);
  // Retain and Retained each add a reference and return the same pointer.
  EXPECT_EQ(Retained(p), p);
  EXPECT_EQ(p->RefCount(), 3);
  p->Release();
  p->Release();
  // Two of the three references are gone, but the object must survive until the count reaches
  // zero.
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(p->RefCount(), 1);
  p->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(KVObjectTest, ReleaseAndNullClearsTheVariableFirstAndIgnoresAnEmptyOne) {
  int destroyed = 0;
  Probe* p = new Probe(&destroyed);
  // ReleaseAndNull sets the variable to null first and then releases, so the variable is null by
  // the time the destructor runs.
  ReleaseAndNull(&p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(destroyed, 1);
  ReleaseAndNull(&p);  // holds none: nothing happens
  EXPECT_EQ(destroyed, 1);
  // Both a null address and a null pointer are ignored without harm.
  ReleaseAndNull<Probe>(nullptr);
  Retained<Probe>(nullptr);
}

TEST(KVObjectTest, CompareKnowsOnlyTheSameObject) {
  KVString* a = new KVString("same");
  KVString* b = new KVString("same");
  // Compare returns 1 only for the very same object and 0 otherwise; its second argument makes no
  // difference.
  EXPECT_EQ(a->Compare(a, 0), 1);
  EXPECT_EQ(a->Compare(b, 0), 0) << "an equal copy is another object";
  EXPECT_EQ(a->Compare(nullptr, 7), 0);
  a->Release();
  b->Release();
}

TEST(KVObjectTest, AReleasedStringGivesItsStorageBack) {
  const size_t before = platform::LiveGlobalBlocks();
  KVString* s = new KVString("text");
  s->Retain();
  s->Release();
  // The string's text occupies one global block, still held after a Retain and Release pair.
  EXPECT_EQ(platform::LiveGlobalBlocks(), before + 1);
  s->Release();
  EXPECT_EQ(platform::LiveGlobalBlocks(), before);
}

}  // namespace
}  // namespace vorn
