// The stand-in host's fonts: family and style resolution, metric compatibility of the
// substitutes, shaping and the fallback face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostsim/FontMetrics.h"

namespace {

using hostsim::FontFace;
using hostsim::FontLibrary;

FontLibrary& Fonts() { return FontLibrary::Shared(); }

struct ResolveCase {
  const char* family;
  const char* style;
  const char* expectFamily;
  const char* expectStyle;
};

TEST(HostFonts, FamiliesResolveToMetricCompatibleOrDejaVuFaces) {
  const ResolveCase cases[] = {
      {"Times", "Regular", "Liberation Serif", "Regular"},
      {"Times New Roman", "Bold Italic", "Liberation Serif", "Bold Italic"},
      {"TimesNewRomanPSMT", "Roman", "Liberation Serif", "Regular"},
      {"Arial", "Bold", "Liberation Sans", "Bold"},
      {"Helvetica", "Oblique", "Liberation Sans", "Italic"},
      {"Courier New", "Regular", "Liberation Mono", "Regular"},
      {"Courier", "$ID/Regular", "Liberation Mono", "Regular"},
      {"Minion Pro", "Regular", "DejaVu Serif", "Book"},
      {"Alegreya Sans", "Regular", "DejaVu Sans", "Book"},
      {"Letter Gothic Mono", "Regular", "DejaVu Sans Mono", "Book"},
      {"Myriad Pro", "Semibold", "DejaVu Sans", "Bold"},
      {"", "", "DejaVu Sans", "Book"},
      {"DejaVu Serif", "Bold", "DejaVu Serif", "Bold"},  // an installed family is used as it is
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " / " + c.style);
    FontFace& face = Fonts().Face(c.family, c.style);
    EXPECT_EQ(face.family(), c.expectFamily);
    EXPECT_EQ(face.style(), c.expectStyle);
    EXPECT_FALSE(face.file().empty());
  }
}

TEST(HostFonts, StyleNamesGiveWeightAndSlant) {
  struct Case {
    const char* style;
    int weight;
    bool italic;
  } cases[] = {{"Regular", 80, false},      {"$ID/Regular", 80, false}, {"Bold", 200, false},
               {"Bold Italic", 200, true},  {"Semibold", 180, false},   {"Black", 210, false},
               {"Light Oblique", 50, true}, {"Book", 75, false},        {"Medium", 100, false},
               {"Extra Bold", 205, false},  {"Thin", 0, false},         {"Kursiv", 80, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const hostsim::StyleTraits t = hostsim::TraitsOfStyle(c.style);
    EXPECT_EQ(t.weight, c.weight);
    EXPECT_EQ(t.italic, c.italic);
  }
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
    EXPECT_DOUBLE_EQ(Fonts().Face(c.family, "Regular").CharAdvance(c.c), c.units / 2048.0);
  }
}

double ShapedWidth(FontFace& face, std::u16string_view text, hostsim::ShapeOptions options = {}) {
  std::vector<double> advance(text.size(), 0.0);
  std::vector<uint8_t> starts(text.size(), 0);
  face.Shape(text, 0, text.size(), options, advance, starts);
  double sum = 0;
  for (double a : advance) sum += a;
  return sum;
}

TEST(HostFonts, ShapingAppliesKerningOnlyWhenAsked) {
  FontFace& face = Fonts().Face("Arial", "Regular");
  const double plain = face.CharAdvance(U'A') + face.CharAdvance(U'V');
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
  EXPECT_EQ(starts, (std::vector<uint8_t>{1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(advance[1], 0);
  EXPECT_EQ(advance[4], 0);
  EXPECT_GT(advance[0], 0);
}

TEST(HostFonts, CharactersAFaceLacksTakeTheFallbackAdvance) {
  FontFace& face = Fonts().Face("Courier", "Regular");
  FontFace& fallback = Fonts().Fallback();
  ASSERT_EQ(fallback.family(), "DejaVu Sans");
  const char32_t snowman = 0x2603;
  ASSERT_FALSE(face.HasChar(snowman));
  ASSERT_TRUE(fallback.HasChar(snowman));
  EXPECT_DOUBLE_EQ(ShapedWidth(face, u"\u2603"), fallback.CharAdvance(snowman));
}

TEST(HostFonts, FacesAreSharedAndCached) {
  FontFace& a = Fonts().Face("Times", "Regular");
  EXPECT_EQ(&a, &Fonts().Face("Times New Roman", "Regular"));
  EXPECT_EQ(&a, &Fonts().Face("Times", "Regular"));
  EXPECT_NE(&a, &Fonts().Face("Times", "Bold"));
  EXPECT_GT(a.ascent(), 0.5);
  EXPECT_GT(a.descent(), 0.1);
}

}  // namespace
