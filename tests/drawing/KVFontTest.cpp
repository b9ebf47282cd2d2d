// KVFont: name, size and equality.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drawing/DrawingTestSupport.h"
#include "framework/KVFont.h"

namespace vorn {
namespace {

using drawingtest::Hold;

// Built from Data and Length, so the name's length decides where it ends.
std::string NameOf(const KVFont* f) { return std::string(f->Name()->Data(), size_t(f->Name()->Length())); }

TEST(KVFontTest, StartsWithoutNameOrSize) {
  auto f = Hold(new KVFont());
  EXPECT_EQ(NameOf(f.get()), "");
  // -1 stands for no size given.
  EXPECT_EQ(f->Size(), -1);
  auto given = Hold(new KVFont("Times New Roman", 12));
  EXPECT_EQ(NameOf(given.get()), "Times New Roman");
  EXPECT_EQ(given->Size(), 12);
  // A null name gives the same empty name as the default font.
  auto none = Hold(new KVFont(nullptr, 9));
  EXPECT_EQ(NameOf(none.get()), "");
}

struct FontPair {
  const char* name1;
  int32_t size1;
  const char* name2;
  int32_t size2;
  bool equal;
};

void PrintTo(const FontPair& p, std::ostream* os) {
  *os << (p.name1 ? p.name1 : "(none)") << " " << p.size1 << " / " << (p.name2 ? p.name2 : "(none)") << " "
      << p.size2;
}

class KVFontEquality : public ::testing::TestWithParam<FontPair> {};

TEST_P(KVFontEquality, NeedsTheSameSizeAndTheSameNameWithCase) {
  const FontPair p = GetParam();
  auto a = Hold(new KVFont(p.name1, p.size1));
  auto b = Hold(new KVFont(p.name2, p.size2));
  const KVFont* base = a.get();
  EXPECT_EQ(base->IsEqual(b.get()), p.equal);
  EXPECT_EQ(b->IsEqual(a.get()), p.equal);
}

// Case and a trailing space both count. An empty name equals a null one, since both leave the name
// empty.
INSTANTIATE_TEST_SUITE_P(
    Pairs, KVFontEquality,
    ::testing::Values(FontPair{"Arial", 12, "Arial", 12, true}, FontPair{"Arial", 12, "arial", 12, false},
                      FontPair{"Arial", 12, "Arial", 10, false}, FontPair{"Arial", -1, "Arial", -1, true},
                      FontPair{"Arial", 12, "Arial ", 12, false}, FontPair{"", -1, nullptr, -1, true}));

TEST(KVFontTest, IsNeverEqualToNone) {
  auto f = Hold(new KVFont());
  EXPECT_FALSE(f->IsEqual(nullptr));
}

TEST(KVFontTest, SetNameReplacesTheStringAndLeavesAKeptOneAlone) {
  auto f = Hold(new KVFont("Arial", 10));
  // The extra reference keeps the old string alive after the font lets go of it.
  KVString* kept = Retained(f->Name());
  // SetName puts in a new string object. The old one keeps its text.
  f->SetName("Courier New");
  EXPECT_EQ(NameOf(f.get()), "Courier New");
  EXPECT_TRUE(kept->Equals("Arial"));
  EXPECT_EQ(kept->RefCount(), 1);  // the font let go of it
  kept->Release();
  auto other = Hold(new KVFont("Courier New", 10));
  EXPECT_TRUE(f->IsEqual(other.get()));
}

}  // namespace
}  // namespace vorn
