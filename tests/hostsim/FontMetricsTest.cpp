// The stand-in host's fonts: family and style resolution, metric compatibility of the
// substitutes, shaping and the fallback face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostsim/FontMetrics.h"

namespace {

using hostsim::FontFace;
using hostsim::FontLibrary;

// Tests for the host simulation's shared font library. The tests cover how family and style names
// resolve to installed faces, how family and style names are classified, how wide the substitute
// faces set text, how shaping handles kerning, clusters and missing characters, and whether faces
// are cached. Every test reaches the same FontLibrary through Fonts(), so faces looked up in one
// test stay cached for the later ones. The FontFace references that Face and Fallback return are
// used directly, and ShapedWidth turns one Shape call into a single width.
FontLibrary& Fonts() { return FontLibrary::Shared(); }

// Each row pairs the requested family and style with the family and style that the resolved face
// must report.
struct ResolveCase {
  const char* family;
  const char* style;
  const char* expectFamily;
  const char* expectStyle;
};

// A family the system lacks is set with the family that sets text as wide as it, else with the
// Liberation family of its class; the face nearest to the weight and slant asked for.
TEST(HostFonts, FamiliesResolveToTheClosestInstalledFaces) {
  // The rows include style spellings the library must normalise, such as "Roman", "Oblique",
  // "$ID/Regular" and "900". An empty family and style still resolve to a face and do not fail.
  const ResolveCase cases[] = {
      {"Times", "Regular", "Liberation Serif", "Regular"},
      {"Times New Roman", "Bold Italic", "Liberation Serif", "Bold Italic"},
      {"TimesNewRomanPSMT", "Roman", "Liberation Serif", "Regular"},
      {"Arial", "Bold", "Liberation Sans", "Bold"},
      {"Helvetica", "Oblique", "Liberation Sans", "Italic"},
      {"Courier New", "Regular", "Liberation Mono", "Regular"},
      {"Courier", "$ID/Regular", "Liberation Mono", "Regular"},
      {"Calibri", "Bold", "Carlito", "Bold"},
      {"Cambria", "Italic", "Caladea", "Italic"},
      {"Palatino Linotype", "Regular", "P052", "Roman"},
      {"Arial Narrow", "Regular", "Nimbus Sans Narrow", "Regular"},
      {"Minion Pro", "Regular", "Liberation Serif", "Regular"},
      {"Goudy Old Style", "Italic", "Liberation Serif", "Italic"},
      {"Museo Slab", "900", "Liberation Serif", "Bold"},
      {"Gill Sans", "Light", "Carlito", "Regular"},
      {"Franklin Gothic Demi", "Regular", "Carlito", "Bold"},
      {"Alegreya Sans", "Regular", "Liberation Sans", "Regular"},
      {"Myriad Pro", "Semibold Italic", "Carlito", "Bold Italic"},
      {"Letter Gothic Mono", "Regular", "Liberation Mono", "Regular"},
      {"", "", "Liberation Sans", "Regular"},
      {"DejaVu Serif", "Bold", "DejaVu Serif", "Bold"},  // an installed family is used as it is
  };
  for (const ResolveCase& c : cases) {
    // One test covers many rows, so the trace names the failing row in any failure message.
    SCOPED_TRACE(std::string(c.family) + " / " + c.style);
    FontFace& face = Fonts().Face(c.family, c.style);
    EXPECT_EQ(face.family(), c.expectFamily);
    EXPECT_EQ(face.style(), c.expectStyle);
    // Every resolved face, including substitutes and the empty-name case, must name a font file on
    // disk.
    EXPECT_FALSE(face.file().empty());
  }
}

TEST(HostFonts, FamilyNamesGiveTheirClass) {
  using hostsim::FontClass;
  const struct {
    const char* family;
    FontClass look;
  } cases[] = {{"Minion Pro", FontClass::kSerif},
               {"Bergamo Std", FontClass::kSerif},
               {"Museo Slab", FontClass::kSerif},
               {"Century Schoolbook", FontClass::kSerif},
               {"Century Gothic", FontClass::kSans},
               {"Gill Sans", FontClass::kNarrowSans},
               {"Franklin Gothic Book", FontClass::kNarrowSans},
               {"Alegreya Sans", FontClass::kSans},
               {"Interstate", FontClass::kSans},
               {"Javanese Text", FontClass::kSans},
               {"DIN Next", FontClass::kSans},
               {"Letter Gothic", FontClass::kMono},
               {"DejaVu Sans Mono", FontClass::kMono},
               {"Courier", FontClass::kMono}};
  // The family name is streamed into the failure message because the loop has no scoped trace.
  for (const auto& c : cases) EXPECT_EQ(hostsim::ClassOfFamily(c.family), c.look) << c.family;
}

TEST(HostFonts, StyleNamesGiveWeightAndSlant) {
  struct Case {
    const char* style;
    int weight;
    bool italic;
  } cases[] = {{"Regular", 80, false},      {"$ID/Regular", 80, false}, {"Bold", 200, false},
               {"Bold Italic", 200, true},  {"Semibold", 180, false},   {"Black", 210, false},
               {"Light Oblique", 50, true}, {"Book", 75, false},        {"Medium", 100, false},
               {"Extra Bold", 205, false},  {"Thin", 0, false},         {"Kursiv", 80, true},
               {"900", 210, false},         {"300 Italic", 50, true},   {"600", 180, false},
               {"100", 0, false},           {"W3", 80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // TraitsOfStyle sees only the style, so numeric styles must land on the same weights as named
    // ones. For example, "900" matches Black at 210, "600" matches Semibold at 180, and "300
    // Italic" matches Light Oblique at 50 and italic.
    const hostsim::StyleTraits t = hostsim::TraitsOfStyle(c.style);
    EXPECT_EQ(t.weight, c.weight);
    EXPECT_EQ(t.italic, c.italic);
  }
}

// A style that names no weight takes the weight of the family's name.
TEST(HostFonts, FamilyNamesGiveTheWeightAStyleLeavesOpen) {
  const struct {
    const char* family;
    const char* style;
    int weight;
  } cases[] = {{"Franklin Gothic Demi", "Regular", 180},
               {"Franklin Gothic Book", "Italic", 75},
               {"Arial Black", "Regular", 210},
               {"Arial Black", "Bold", 200},
               {"Book Antiqua", "Regular", 80},
               {"Bookman Old Style", "Regular", 80},
               {"Gill Sans", "Light", 50},
               {"Gill Sans", "Regular", 80}};
  // TraitsOfFace lets an explicit weight in the style win over the family's name. "Arial Black"
  // with "Bold" gives 200, while "Regular" leaves the weight to the family, which gives 210.
  for (const auto& c : cases)
    EXPECT_EQ(hostsim::TraitsOfFace(c.family, c.style).weight, c.weight) << c.family << " / " << c.style;
}

// The substitutes set text as wide as the fonts they stand for (advances in units of 2048 per em,
// as the original fonts publish them).
TEST(HostFonts, SubstitutesKeepTheOriginalAdvances) {
  struct Case {
    const char* family;
    char32_t c;
    int units;
  } cases[] = {{"Arial", U' ', 569},      {"Arial", U'a', 1139},          {"Arial", U'W', 1933},
               {"Helvetica", U'm', 1706}, {"Times New Roman", U' ', 512}, {"Times New Roman", U'a', 909},
               {"Times", U'W', 1933},     {"Courier", U'i', 1229},        {"Courier New", U'W', 1229}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + char(c.c));
    // CharAdvance is in ems, so each published value is divided by 2048. For example, Arial 'a' is
    // 1139 / 2048 ≈ 0.556. The Courier rows give 'i' and 'W' the same 1229, so the substitute must
    // be monospaced.
    EXPECT_DOUBLE_EQ(Fonts().Face(c.family, "Regular").CharAdvance(c.c), c.units / 2048.0);
  }
}

// The helper allocates one advance and one start flag per UTF-16 unit and shapes the whole range.
// It then sums the advances, and because continuation units get zero the sum is the run's width.
double ShapedWidth(FontFace& face, std::u16string_view text, hostsim::ShapeOptions options = {}) {
  std::vector<double> advance(text.size(), 0.0);
  std::vector<uint8_t> starts(text.size(), 0);
  // Shape writes into caller-owned buffers, which must each hold at least text.size() entries.
  face.Shape(text, 0, text.size(), options, advance, starts);
  double sum = 0;
  for (double a : advance) sum += a;
  return sum;
}

TEST(HostFonts, ShapingAppliesKerningOnlyWhenAsked) {
  FontFace& face = Fonts().Face("Arial", "Regular");
  const double plain = face.CharAdvance(U'A') + face.CharAdvance(U'V');
  // Only the first ShapeOptions field differs between the two calls. With it false, "AV" measures
  // exactly the sum of the plain advances. With it true, the kerned pair must come out narrower.
  EXPECT_DOUBLE_EQ(ShapedWidth(face, u"AV", {false, true}), plain);
  EXPECT_LT(ShapedWidth(face, u"AV", {true, true}), plain);
}

TEST(HostFonts, ClustersCarryTheirAdvanceOnTheFirstUnit) {
  FontFace& face = Fonts().Face("Times", "Regular");
  // e + combining acute is one cluster; U+1D400 (a surrogate pair) is one character.
  const std::u16string text = u"e\u0301x\U0001D400y";
  std::vector<double> advance(text.size(), 0.0);
  std::vector<uint8_t> starts(text.size(), 0);
  face.Shape(text, 0, text.size(), {}, advance, starts);
  // Tracing the six units: 'e' starts a cluster, U+0301 joins it, 'x' starts one, the high
  // surrogate starts one, the low surrogate joins it, and 'y' starts one.
  EXPECT_EQ(starts, (std::vector<uint8_t>{1, 0, 1, 1, 0, 1}));
  // Continuation units carry no width, so the whole cluster advance sits on its first unit.
  EXPECT_EQ(advance[1], 0);
  EXPECT_EQ(advance[4], 0);
  EXPECT_GT(advance[0], 0);
}

TEST(HostFonts, CharactersAFaceLacksTakeTheFallbackAdvance) {
  FontFace& face = Fonts().Face("Courier", "Regular");
  FontFace& fallback = Fonts().Fallback();
  ASSERT_EQ(fallback.family(), "DejaVu Sans");
  const char32_t snowman = 0x2603;
  // ASSERT stops the test here, so the width check runs only when the snowman really is missing
  // from Courier and present in the fallback.
  ASSERT_FALSE(face.HasChar(snowman));
  ASSERT_TRUE(fallback.HasChar(snowman));
  EXPECT_DOUBLE_EQ(ShapedWidth(face, u"\u2603"), fallback.CharAdvance(snowman));
}

TEST(HostFonts, FacesAreSharedAndCached) {
  FontFace& a = Fonts().Face("Times", "Regular");
  // Two family names that resolve to the same face return the same object, so the cache is keyed
  // by the resolved face and not by the requested name.
  EXPECT_EQ(&a, &Fonts().Face("Times New Roman", "Regular"));
  EXPECT_EQ(&a, &Fonts().Face("Times", "Regular"));
  EXPECT_NE(&a, &Fonts().Face("Times", "Bold"));
  EXPECT_GT(a.ascent(), 0.5);
  // Descent is reported as a positive amount, not as a negative offset below the baseline.
  EXPECT_GT(a.descent(), 0.1);
}

}  // namespace
