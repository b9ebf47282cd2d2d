// KVColor: colour models, 0xRRGGBB and packed CMYK values, tints, equality, copies and the
// list of owned objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "drawing/DrawingTestSupport.h"
#include "framework/KVColor.h"
#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

using drawingtest::Hold;
using drawingtest::Ref;

// Reads the name as a std::string so it compares with literals.
std::string NameOf(const KVColor* c) { return c->NameText(); }

TEST(KVColorTest, TheEmptyColourIsRgbBlackAtFullTint) {
  auto c = Hold(new KVColor());
  EXPECT_EQ(c->Model(), kColorModelRGB);
  EXPECT_EQ(c->ToRGB(), 0x000000);
  EXPECT_EQ(c->Tint(), 1.0);
  EXPECT_EQ(NameOf(c.get()), "");
  EXPECT_EQ(c->Value(), 0);
  // There are three compared flags and two copied flags, all zero at first; the range test below
  // finds indices past these ignored.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->ComparedFlag(i), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(c->CopiedFlag(i), 0);
}

TEST(KVColorTest, AValueAndATintOf0To255) {
  // The tint byte maps to 0..1 as tint/255: 51/255 = 0.2. Each colour byte maps the same way.
  auto c = Hold(new KVColor(0x4080C0, 51));
  EXPECT_EQ(c->Model(), kColorModelRGB);
  EXPECT_DOUBLE_EQ(c->Red(), 0x40 / 255.0);
  EXPECT_DOUBLE_EQ(c->Green(), 0x80 / 255.0);
  EXPECT_DOUBLE_EQ(c->Blue(), 0xC0 / 255.0);
  EXPECT_DOUBLE_EQ(c->Tint(), 0.2);
  EXPECT_EQ(c->ComparedFlag(0), 0);
  // Tints outside 0..255 are held to it, so the tint stays within 0..1.
  EXPECT_EQ(Hold(new KVColor(0, 300))->Tint(), 1.0);
  EXPECT_EQ(Hold(new KVColor(0, -5))->Tint(), 0.0);
}

TEST(KVColorTest, ANamedColourCarriesItsValueAndTheFirstFlag) {
  auto c = Hold(new KVColor("PANTONE 185 C", 7));
  EXPECT_EQ(NameOf(c.get()), "PANTONE 185 C");
  EXPECT_EQ(c->Value(), 7);
  // A named colour sets compared flag 0 to 1, and a copy keeps it.
  EXPECT_EQ(c->ComparedFlag(0), 1);
  EXPECT_EQ(c->ComparedFlag(1), 0);
  EXPECT_EQ(c->Model(), kColorModelRGB);
  EXPECT_EQ(c->Tint(), 1.0);
}

// rgb and cmyk are the components expected after construction. Those of the other model stay 0.
struct ModelCase {
  int32_t model;
  int32_t expectedModel;
  double rgb[3];
  double cmyk[4];
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << "model " << c.model; }

class KVColorModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(KVColorModels, FourDoublesFillOnlyTheModelsComponents) {
  const ModelCase m = GetParam();
  // Four components, then the tint. For RGB only the first three are kept, so 0.4 is dropped.
  auto c = Hold(new KVColor(m.model, 0.1, 0.2, 0.3, 0.4, 0.5));
  EXPECT_EQ(c->Model(), m.expectedModel);
  EXPECT_EQ(c->Red(), m.rgb[0]);
  EXPECT_EQ(c->Green(), m.rgb[1]);
  EXPECT_EQ(c->Blue(), m.rgb[2]);
  EXPECT_EQ(c->Cyan(), m.cmyk[0]);
  EXPECT_EQ(c->Magenta(), m.cmyk[1]);
  EXPECT_EQ(c->Yellow(), m.cmyk[2]);
  EXPECT_EQ(c->Black(), m.cmyk[3]);
  EXPECT_EQ(c->Tint(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Models, KVColorModels,
    ::testing::Values(ModelCase{kColorModelCMYK, kColorModelCMYK, {0, 0, 0}, {0.1, 0.2, 0.3, 0.4}},
                      ModelCase{kColorModelRGB, kColorModelRGB, {0.1, 0.2, 0.3}, {0, 0, 0, 0}},
                      // a model the family does not know is RGB
                      ModelCase{7, kColorModelRGB, {0.1, 0.2, 0.3}, {0, 0, 0, 0}}));

// Every byte at each of the three positions, at full tint, must come back exactly from byte/255 ×
// 255.
TEST(KVColorTest, EveryByteValueSurvivesTheWayThroughTheComponents) {
  for (int32_t b = 0; b < 256; ++b) {
    for (int shift : {0, 8, 16}) {
      auto c = Hold(new KVColor(b << shift, 255));
      ASSERT_EQ(c->ToRGB(), b << shift) << "byte " << b << " at bit " << shift;
    }
  }
  EXPECT_EQ(Hold(new KVColor(0x808080, 255))->ToRGB(), 0x808080);
}

struct ToRgbCase {
  int32_t model;
  double c1, c2, c3, c4, tint;
  int32_t rgb;
};

void PrintTo(const ToRgbCase& c, std::ostream* os) {
  *os << "model " << c.model << " " << c.c1 << " " << c.c2 << " " << c.c3 << " " << c.c4 << " tint "
      << c.tint;
}

class KVColorToRGB : public ::testing::TestWithParam<ToRgbCase> {};

// For RGB each component is scaled by 255 and truncated. A CMYK colour always gives 0.
TEST_P(KVColorToRGB, TruncatesEachComponentAndIgnoresTheTint) {
  const ToRgbCase t = GetParam();
  auto c = Hold(new KVColor(t.model, t.c1, t.c2, t.c3, t.c4, t.tint));
  EXPECT_EQ(c->ToRGB(), t.rgb);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked values: 0.999 × 255 = 254.7, giving 254 = 0xFE; 0.0041 × 255 = 1.05, giving 1; a NaN blue
// gives 0, 2.0 gives 0xFF and -0.5 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Values, KVColorToRGB,
    ::testing::Values(ToRgbCase{kColorModelRGB, 1, 0.5, 0, 0, 1, 0xFF7F00},   // 127.5 truncates to 127
                      ToRgbCase{kColorModelRGB, 1, 1, 1, 0, 0.25, 0xFFFFFF},  // the tint is not applied
                      ToRgbCase{kColorModelRGB, 0.999, 0.0041, 0, 0, 1, 0xFE0100},
                      ToRgbCase{kColorModelCMYK, 0, 0, 0, 0, 1, 0},  // CMYK has no RGB value
                      ToRgbCase{kColorModelCMYK, 1, 1, 1, 1, 1, 0},
                      // components outside 0..1 are held to it instead of spilling into the next byte
                      ToRgbCase{kColorModelRGB, 2.0, -0.5, kNaN, 0, 1, 0xFF0000}));

TEST(KVColorTest, SetRgbUsesTheLowThreeBytesAndMakesAnOpaqueRgbColour) {
  auto c = Hold(new KVColor(kColorModelCMYK, 0.1, 0.2, 0.3, 0.4, 0.5));
  // The top byte 0xAB is dropped. The model becomes RGB and the tint full, whatever they were.
  c->SetRGB(static_cast<int32_t>(0xAB123456));
  EXPECT_EQ(c->Model(), kColorModelRGB);
  EXPECT_EQ(c->Tint(), 1.0);
  EXPECT_EQ(c->ToRGB(), 0x123456);
}

class KVColorPackedCMYK : public ::testing::TestWithParam<uint32_t> {};

TEST_P(KVColorPackedCMYK, PacksCyanHighThenMagentaYellowAndBlackLow) {
  const uint32_t v = GetParam();
  auto c = Hold(new KVColor());
  c->SetPackedCMYK(v);
  EXPECT_EQ(c->Model(), kColorModelCMYK);
  EXPECT_EQ(c->Tint(), 1.0);
  EXPECT_DOUBLE_EQ(c->Cyan(), ((v >> 24) & 0xFF) / 255.0);
  EXPECT_DOUBLE_EQ(c->Magenta(), ((v >> 16) & 0xFF) / 255.0);
  EXPECT_DOUBLE_EQ(c->Yellow(), ((v >> 8) & 0xFF) / 255.0);
  EXPECT_DOUBLE_EQ(c->Black(), (v & 0xFF) / 255.0);
  EXPECT_EQ(c->PackedCMYK(), v);  // both directions use one byte order
}

// A single set byte at each position checks the order. For 0x12345678, cyan is 0x12/255 and black
// is 0x78/255.
INSTANTIATE_TEST_SUITE_P(Values, KVColorPackedCMYK,
                         ::testing::Values(0x00000000u, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu,
                                           0x12345678u, 0xFFFFFFFFu, 0x80808080u));

TEST(KVColorTest, PackedCmykIsHeldToABytePerComponent) {
  auto c = Hold(new KVColor(kColorModelCMYK, 1.5, -1, kNaN, 0.5, 1));
  // 1.5 becomes 0xFF, -1 and NaN become 0, and 0.5 × 255 = 127.5 truncates to 0x7F.
  EXPECT_EQ(c->PackedCMYK(), 0xFF00007Fu);
}

struct EqualityCase {
  const char* what;
  bool equal;
  // change alters the second colour only. equal is the expected result both ways.
  void (*change)(KVColor* c);
};

void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.what; }

class KVColorEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(KVColorEquality, ComparesModelNameFlagsAndTheModelsComponents) {
  const EqualityCase e = GetParam();
  auto a = Hold(new KVColor("Accent", 3));
  a->SetRGB(0x336699);
  auto b = Hold(new KVColor("Accent", 3));
  b->SetRGB(0x336699);
  e.change(b.get());
  EXPECT_EQ(a->IsEqual(b.get()), e.equal) << e.what;
  // Checked in both directions so a one-sided comparison would show.
  EXPECT_EQ(b->IsEqual(a.get()), e.equal) << e.what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KVColorEquality,
    ::testing::Values(EqualityCase{"nothing", true, [](KVColor*) {}},
                      EqualityCase{"a copied flag", true, [](KVColor* c) { c->SetCopiedFlag(1, 9); }},
                      EqualityCase{"a component of the other model", true,
                                   [](KVColor* c) {
                                     // Whatever cyan to black hold after this, the model is RGB
                                     // again, so only red, green and blue are compared.
                                     c->SetPackedCMYK(0x11223344);
                                     c->SetRGB(0x336699);
                                   }},
                      EqualityCase{"the name's case", false, [](KVColor* c) { c->SetName("accent"); }},
                      EqualityCase{"a compared flag", false, [](KVColor* c) { c->SetComparedFlag(2, 1); }},
                      EqualityCase{"a component", false, [](KVColor* c) { c->SetRGB(0x33669A); }},
                      EqualityCase{"the model", false, [](KVColor* c) { c->SetPackedCMYK(0); }}));

TEST(KVColorTest, ColoursThatDifferOnlyInTintOrValueAreEqual) {
  auto a = Hold(new KVColor(0x4040FF, 255));
  auto b = Hold(new KVColor(0x4040FF, 100));
  EXPECT_TRUE(a->IsEqual(b.get()));
  auto named1 = Hold(new KVColor("Ink", 1));
  auto named2 = Hold(new KVColor("Ink", 2));
  EXPECT_TRUE(named1->IsEqual(named2.get()));
  EXPECT_FALSE(a->IsEqual(nullptr));
  auto cmyk1 = Hold(new KVColor(kColorModelCMYK, 0.1, 0.2, 0.3, 0.4, 1));
  auto cmyk2 = Hold(new KVColor(kColorModelCMYK, 0.1, 0.2, 0.3, 0.4, 0.3));
  // Black 0.41 against 0.4 is a difference in a compared component.
  auto cmyk3 = Hold(new KVColor(kColorModelCMYK, 0.1, 0.2, 0.3, 0.41, 1));
  EXPECT_TRUE(cmyk1->IsEqual(cmyk2.get()));
  EXPECT_FALSE(cmyk1->IsEqual(cmyk3.get()));
}

struct ShadeCase {
  const char* what;
  Ref<KVColor> (*make)();
  bool white;
  bool black;
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.what; }

class KVColorShades : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(KVColorShades, WhiteAndBlackByModel) {
  const ShadeCase s = GetParam();
  auto c = s.make();
  EXPECT_EQ(c->IsWhite(), s.white) << s.what;
  EXPECT_EQ(c->IsBlack(), s.black) << s.what;
}

// CMYK white means all four components are 0. CMYK black needs only black at 1, whatever the other
// inks. RGB 0x000000 is black at any tint.
INSTANTIATE_TEST_SUITE_P(
    Colours, KVColorShades,
    ::testing::Values(
        ShadeCase{"CMYK paper", [] { return Hold(new KVColor(kColorModelCMYK, 0, 0, 0, 0, 1)); }, true,
                  false},
        ShadeCase{"CMYK black ink", [] { return Hold(new KVColor(kColorModelCMYK, 0, 0, 0, 1, 1)); }, false,
                  true},
        ShadeCase{"CMYK rich black", [] { return Hold(new KVColor(kColorModelCMYK, 0.6, 0.4, 0.4, 1, 1)); },
                  false, true},
        ShadeCase{"CMYK cyan", [] { return Hold(new KVColor(kColorModelCMYK, 1, 0, 0, 0, 1)); }, false,
                  false},
        ShadeCase{"RGB black", [] { return Hold(new KVColor(0x000000, 255)); }, false, true},
        // in the RGB model only a tint of 0 is white
        ShadeCase{"RGB white at full tint", [] { return Hold(new KVColor(0xFFFFFF, 255)); }, false, false},
        ShadeCase{"RGB red at tint 0", [] { return Hold(new KVColor(0xFF0000, 0)); }, true, false},
        ShadeCase{"RGB black at tint 0", [] { return Hold(new KVColor(0x000000, 0)); }, true, true}));

TEST(KVColorTest, CopyTakesModelComponentsTintAndFlagsButNotTheName) {
  auto c = Hold(new KVColor("Spot", 42));
  c->SetPackedCMYK(0x10203040);
  c->SetComparedFlag(1, 5)->SetComparedFlag(2, 6)->SetCopiedFlag(0, 7)->SetCopiedFlag(1, 8);
  // Copy returns a new object holding one reference, which Hold takes over.
  auto copy = Hold(c->Copy());
  EXPECT_NE(copy.get(), c.get());
  EXPECT_EQ(copy->RefCount(), 1);
  EXPECT_EQ(copy->Model(), kColorModelCMYK);
  EXPECT_EQ(copy->PackedCMYK(), 0x10203040u);
  EXPECT_EQ(copy->Tint(), c->Tint());
  EXPECT_EQ(copy->ComparedFlag(0), 1);
  EXPECT_EQ(copy->ComparedFlag(1), 5);
  EXPECT_EQ(copy->ComparedFlag(2), 6);
  EXPECT_EQ(copy->CopiedFlag(0), 7);
  EXPECT_EQ(copy->CopiedFlag(1), 8);
  EXPECT_EQ(NameOf(copy.get()), "");
  EXPECT_EQ(copy->Value(), 0);
  EXPECT_FALSE(copy->IsEqual(c.get()));  // the names differ
  copy->SetName("Spot");
  EXPECT_TRUE(copy->IsEqual(c.get()));
}

TEST(KVColorTest, FlagIndicesOutsideTheirRangeAreIgnored) {
  auto c = Hold(new KVColor());
  // Out-of-range setters still return the colour, so chained calls keep working.
  EXPECT_EQ(c->SetComparedFlag(3, 1), c.get());
  EXPECT_EQ(c->SetComparedFlag(-1, 1), c.get());
  EXPECT_EQ(c->SetCopiedFlag(2, 1), c.get());
  EXPECT_EQ(c->ComparedFlag(3), 0);
  EXPECT_EQ(c->CopiedFlag(-1), 0);
  auto plain = Hold(new KVColor());
  // Still equal to a plain colour, so the ignored sets changed nothing that is compared.
  EXPECT_TRUE(c->IsEqual(plain.get()));
}

// Counts its own destruction.
class Probe : public KVObject {
 public:
  explicit Probe(int* destroyed) : destroyed_(destroyed) {}

 protected:
  // Protected, so a probe can only end through Release.
  ~Probe() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

// The global block count is taken at start and must match at the end, so a list the colour leaves
// behind shows as a leak.
class KVColorObjects : public ::testing::Test {
 protected:
  void SetUp() override { blocks_ = platform::LiveGlobalBlocks(); }
  void TearDown() override {
    // Cancels any failure still armed, so it cannot reach the next test or the count below.
    platform::FailNextGlobalAllocs(0);
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks_) << "a block was not freed";
  }

 private:
  size_t blocks_ = 0;
};

TEST_F(KVColorObjects, TheColourOwnsWhatItIsGivenAndReleasesItWithItself) {
  int destroyed = 0;
  KVColor* c = new KVColor();
  EXPECT_EQ(c->ObjectAt(0), nullptr);  // no list yet
  Probe* probes[10];
  for (int i = 0; i < 10; ++i) {  // past the grow step of 3, several times
    probes[i] = new Probe(&destroyed);
    ASSERT_EQ(c->AddObject(probes[i]), 0);
    // AddObject retains: 2 = the test's own reference plus the colour's.
    EXPECT_EQ(probes[i]->RefCount(), 2);
    probes[i]->Release();  // the colour keeps the only reference
  }
  EXPECT_EQ(c->ObjectCount(), 10);
  EXPECT_EQ(c->LargestObjectCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c->ObjectAt(i), probes[i]);
  EXPECT_EQ(c->ObjectAt(10), nullptr);
  EXPECT_EQ(c->ObjectAt(-1), nullptr);
  EXPECT_EQ(destroyed, 0);
  // Releasing the colour's only reference destroys it, and it releases each of the ten probes.
  c->Release();
  EXPECT_EQ(destroyed, 10);
}

TEST_F(KVColorObjects, FreeObjectsEmptiesTheListAndKeepsTheLargestCount) {
  int destroyed = 0;
  auto c = Hold(new KVColor());
  auto kept = Hold(new Probe(&destroyed));
  c->AddObject(kept.get());
  c->AddObject(kept.get());  // the same object twice is held twice
  // Each add retains once: 1 + 2 = 3.
  EXPECT_EQ(kept->RefCount(), 3);
  c->FreeObjects();
  // FreeObjects releases each entry once, 3 back to 1.
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_EQ(c->ObjectCount(), 0);
  EXPECT_EQ(c->ObjectAt(0), nullptr);
  EXPECT_EQ(c->LargestObjectCount(), 2);
  c->FreeObjects();  // nothing left to free
  EXPECT_EQ(destroyed, 0);
}

TEST_F(KVColorObjects, NothingIsKeptWhenTheListCannotBeMade) {
  int destroyed = 0;
  auto c = Hold(new KVColor());
  auto p = Hold(new Probe(&destroyed));
  // A null object is refused with -1.
  EXPECT_EQ(c->AddObject(nullptr), -1);
  platform::FailNextGlobalAllocs(1);
  // The single failing allocation stops the list from being made. The object is not retained and
  // no entry is added.
  EXPECT_EQ(c->AddObject(p.get()), -1);
  EXPECT_EQ(p->RefCount(), 1);
  EXPECT_EQ(c->ObjectCount(), 0);
  EXPECT_EQ(c->AddObject(p.get()), 0);  // the next try makes the list
  EXPECT_EQ(c->ObjectCount(), 1);
}

}  // namespace
}  // namespace vorn
