// FindSwatchById: the record, host colour and tint that stand for a colour id, as the page items,
// text, tables and layers ask for them after "Colors".
#include "colors/SwatchFixture.h"

namespace vorn::test {
namespace {

using hostapi::kColorBlack;
using hostapi::kColorCyan;
using hostapi::kColorWhite;

// Each test builds the same swatch file with Document() and looks ids up through Find. Build sets
// up the swatch list's records before any lookup.
class Lookup : public ColorsTest {
 protected:
  // Gold (100), an unnamed white (101) and black (102), a gradient between them (103), a 40 %
  // tint of Gold (104), a 25 % tint of Paper (105), a tint of an unlisted colour (106 of 107),
  // a pasted smooth shade (108), and objects the list does not name: a colour (120), a gradient
  // whose end is itself (121).
  SwatchDocument Document() {
    SwatchDocument d;
    d.Process(100, "Gold", 0, 0.2, 1, 0);
    d.Add(101).Attr(7952, d.Named("", 5)).Attr(7937, CmykData(0, 0, 0, 0));
    d.Add(102).Attr(7952, d.Named("", 5)).Attr(7937, CmykData(0, 0, 0, 1));
    d.Add(103, kGradientClassId)
        .Attr(21763, GradientData({101, 100}, {0, 1, 0.5, 0.5}, 1))
        .Attr(21765, d.doc.Name(""));
    d.Add(104).Attr(7952, d.Named("", 5)).Attr(279, FixtureData().I32(100)).Attr(7972, TintData(40));
    d.Add(15).Attr(7937, CmykData(0, 0, 0, 0)).Attr(7952, d.Named("Paper", 14));
    d.Add(105).Attr(7952, d.Named("", 5)).Attr(279, FixtureData().I32(15)).Attr(7972, TintData(25));
    d.Add(106).Attr(7952, d.Named("", 5)).Attr(279, FixtureData().I32(107)).Attr(7972, TintData(60));
    d.Process(107, "Olive", 0.3, 0, 1, 0.5);
    d.Add(108, kSmoothShadeClassId).Attr(21810, FixtureData().Bytes(std::vector<uint8_t>(92, 0)));
    d.Process(120, "Teal", 1, 0, 0.4, 0.2);
    d.Add(121, kGradientClassId)
        .Attr(21763, GradientData({121, 103}, {0, 1, 0.5, 0.5}, 1))
        .Attr(21765, d.doc.Name(""));
    // Nine ids are listed. 107, 120 and 121 exist only as objects of the file, so looking them up
    // must read the file.
    d.List({100, 101, 102, 103, 104, 15, 105, 106, 108});
    return d;
  }

  // FindSwatchById returns 1 when the id yields a record and 0 when it yields none, and the id is
  // printed on a mismatch. The record comes back either way, so callers read it only where they
  // expect 1.
  SwatchRecord Find(ConversionContext& ctx, int32_t id, int expected = 1) {
    SwatchRecord out{};
    EXPECT_EQ(FindSwatchById(&ctx, &out, id), expected) << id;
    return out;
  }
};

TEST_F(Lookup, ATintIsItsBaseColourWithItsOwnTint) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  const int32_t gold = Swatch(ctx, 100).hostColorIndex;
  const SwatchRecord tint = Find(ctx, 104);
  EXPECT_EQ(tint.hostColorIndex, gold);
  // The tint is a fraction of 65536. 40 % gives 0.4 × 65536 = 26214.4, kept as 26214, while the
  // host colour and the name come from Gold.
  EXPECT_EQ(tint.tint, 26214.0);
  EXPECT_EQ(Narrow(tint.name), "Gold");
  EXPECT_EQ(Swatch(ctx, 104).hostColorIndex, kNoHostColor) << "the tint itself keeps no colour";
}

TEST_F(Lookup, ATintOfPaperIsWhiteAndMakesNoColour) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  // The number of host colours is taken before the lookup. Paper maps onto the built-in white, so
  // the count must not change.
  const size_t colours = HostColors(ctx).colors().size();
  const SwatchRecord tint = Find(ctx, 105);
  EXPECT_EQ(tint.hostColorIndex, kColorWhite) << "white is a colour, not none";
  // 25 % of 65536 is exactly 16384.
  EXPECT_EQ(tint.tint, 16384.0);
  EXPECT_EQ(HostColors(ctx).colors().size(), colours);
}

TEST_F(Lookup, ATintOfAColourTheListLacksReadsItFromTheFile) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  // 106 names 107 as its base, and the list lacks 107, so the lookup must read Olive from the file
  // and make its host colour.
  const SwatchRecord tint = Find(ctx, 106);
  const hostsim::HostColor* olive = HostColorNamed(ctx, u"Olive");
  ASSERT_NE(olive, nullptr);
  EXPECT_EQ(tint.hostColorIndex, olive->index);
  // 60 % gives 0.6 × 65536 = 39321.6, which this lookup keeps as 39322.
  EXPECT_EQ(tint.tint, 39322.0);
}

TEST_F(Lookup, UnnamedColoursGetTheirColourWhenAskedForAndOnlyOnce) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  EXPECT_EQ(Find(ctx, 101).hostColorIndex, kColorWhite);
  EXPECT_EQ(Find(ctx, 102).hostColorIndex, kColorBlack);
  // Colours are counted after the first lookups, so the three repeats show that later lookups of
  // 102 reuse its host colour.
  const size_t colours = HostColors(ctx).colors().size();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Find(ctx, 102).hostColorIndex, kColorBlack);
  EXPECT_EQ(HostColors(ctx).colors().size(), colours);
}

TEST_F(Lookup, AGradientGivesItsEndsColours) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  // Finding the gradient gives it no host colour of its own but makes its ends' colours: 101
  // becomes white and 100 becomes Gold.
  const SwatchRecord g = Find(ctx, 103);
  EXPECT_EQ(g.isGradient, 1);
  EXPECT_EQ(g.hostColorIndex, kNoHostColor);
  EXPECT_EQ(g.gradientEnds[0], 101);
  EXPECT_EQ(Swatch(ctx, 101).hostColorIndex, kColorWhite);
  EXPECT_EQ(Swatch(ctx, 100).hostColorIndex, HostColorNamed(ctx, u"Gold")->index);
}

TEST_F(Lookup, AGradientThatEndsInItselfStops) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  // 121 names itself as one end and 103 as the other. The lookup must come to an end rather than
  // follow itself, and it still colours 103's ends.
  const SwatchRecord g = Find(ctx, 121);
  EXPECT_EQ(g.isGradient, 1);
  EXPECT_EQ(Swatch(ctx, 101).hostColorIndex, kColorWhite) << "the ends of the gradient it names too";
}

TEST_F(Lookup, AColourTheListDoesNotNameIsReadFromTheFileAndGetsItsColourAtOnce) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  // The swatch array's handle count before the lookup. The first lookup of 120 adds one record and
  // the second adds none.
  const int32_t listed = MemHandleCount(ctx.recordArrays.swatches);
  const SwatchRecord teal = Find(ctx, 120);
  const hostsim::HostColor* host = HostColorNamed(ctx, u"Teal");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(teal.hostColorIndex, host->index);
  EXPECT_EQ(MemHandleCount(ctx.recordArrays.swatches), listed + 1);
  EXPECT_EQ(Find(ctx, 120).hostColorIndex, host->index);
  EXPECT_EQ(MemHandleCount(ctx.recordArrays.swatches), listed + 1) << "read once";
  // The problem flag stays 0 because 120 is an object of the file, unlike the ids of the Defaults
  // cases.
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 0);
}

TEST_F(Lookup, ASmoothShadeStandsForNoColour) {
  SwatchDocument d = Document();
  ConversionContext& ctx = Build(d);
  const size_t colours = HostColors(ctx).colors().size();
  // 108 is listed but is a smooth shade: it yields no host colour index and adds no host colour.
  EXPECT_EQ(Find(ctx, 108).hostColorIndex, kNoHostColor);
  EXPECT_EQ(HostColors(ctx).colors().size(), colours) << "no Paper, no colour of a default name";
}

// One lookup case: the id, what FindSwatchById must return (1 or 0), the host colour index
// expected and whether the record must be a no-colour one.
struct DefaultCase {
  int32_t id;
  int found;
  int32_t index;  // -2: a new host colour
  bool none;
};

class Defaults : public Lookup, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(Defaults, IdsTheFileLacksFallBackOnInDesignsDefaultSwatches) {
  const DefaultCase& c = GetParam();
  SwatchDocument d;
  // An empty list makes every id one that the file lacks, so only the default swatches can answer.
  d.List({});
  ConversionContext& ctx = Build(d);
  const SwatchRecord s = Find(ctx, c.id, c.found);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 1) << "a colour id of no object is a swatch problem";
  if (c.found == 0) return;
  EXPECT_EQ(s.noColor, c.none ? 1 : 0);
  // -2 marks a default with no built-in colour, so a host colour past Registration must be made
  // under the default's name.
  if (c.index == -2) {
    EXPECT_GT(s.hostColorIndex, hostapi::kColorRegistration);
    EXPECT_EQ(HostColors(ctx).Find(s.hostColorIndex)->name, u"C=100 M=90 Y=10 K=0");
  } else {
    EXPECT_EQ(s.hostColorIndex, c.index);
  }
  EXPECT_EQ(Find(ctx, c.id).hostColorIndex, s.hostColorIndex);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 1) << "the default is in the list from then on";
}

// Ids 11 to 21 yield defaults: 14 gives a no-colour record with the none swatch's index, and 21
// gives a new host colour. 10 and 24 are not found, yet they still raise the swatch problem.
INSTANTIATE_TEST_SUITE_P(Ids, Defaults,
                         ::testing::Values(DefaultCase{11, 1, kColorBlack, false},
                                           DefaultCase{14, 1, kNoneSwatch, true},
                                           DefaultCase{15, 1, kColorWhite, false},
                                           DefaultCase{16, 1, hostapi::kColorRegistration, false},
                                           DefaultCase{18, 1, hostapi::kColorYellow, false},
                                           DefaultCase{20, 1, kColorCyan, false},
                                           DefaultCase{21, 1, -2, false}, DefaultCase{24, 0, 0, false},
                                           DefaultCase{10, 0, 0, false}),
                         [](const auto& param) { return "Id" + std::to_string(param.param.id); });

// A style that leaves its colour open hands over 0 or the unset marker: no colour, and no
// problem of the file (real documents do this for every style without a text colour).
TEST_F(Lookup, NoColourIdIsNotAProblem) {
  SwatchDocument d;
  d.List({});
  ConversionContext& ctx = Build(d);
  // 0, a negative id and kAttrUnset each return 0 without raising the swatch problem flag.
  for (int32_t id : {0, -5, kAttrUnset}) Find(ctx, id, 0);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 0);
}

TEST(DefaultSwatches, HoldInDesignsValues) {
  SwatchRecord s{};
  // Default 22 is a CMYK swatch with no host colour yet. Its values are fractions of 65535: 0.15
  // gives 9830.25, kept as 9830, and 0.85 gives 55704.75, kept as 55705. Its tint is the full
  // 65536.
  ASSERT_TRUE(DefaultSwatch(22, &s));
  EXPECT_EQ(Narrow(s.name), "C=15 M=100 Y=100 K=0");
  EXPECT_EQ((std::vector<int>{s.cmyk[0], s.cmyk[1], s.cmyk[2], s.cmyk[3]}),
            (std::vector<int>{9830, 65535, 65535, 0}));
  EXPECT_EQ((std::vector<int>{s.hsb[0], s.hsb[1], s.hsb[2]}), (std::vector<int>{0, 65535, 55705}));
  EXPECT_EQ(s.colorKind, kColorKindCMYK);
  EXPECT_EQ(s.libraryCode, 7937);
  EXPECT_EQ(s.tint, 65536.0);
  EXPECT_EQ(s.hostColorIndex, kNoHostColor);
  // 23 is the last default id, so 24 gives false.
  EXPECT_FALSE(DefaultSwatch(23 + 1, &s));
}

TEST(BuiltInColours, ForCmykOnlyOfCmykSwatches) {
  SwatchRecord s{};
  s.colorKind = kColorKindCMYK;
  // All-zero CMYK maps to white and full yellow alone maps to the built-in yellow. Adding full
  // black then matches no built-in, which gives -1.
  EXPECT_EQ(BuiltInColorForCmyk(&s), kColorWhite);
  s.cmyk[2] = 65535;
  EXPECT_EQ(BuiltInColorForCmyk(&s), hostapi::kColorYellow);
  s.cmyk[3] = 65535;
  EXPECT_EQ(BuiltInColorForCmyk(&s), -1);
  s = SwatchRecord{};
  s.colorKind = kColorKindRGB;  // an RGB white has CMYK 0 but is no paper
  EXPECT_EQ(BuiltInColorForCmyk(&s), -1);
  s.colorKind = kColorKindCMYK;
  // A no-colour record gets no built-in, even though its zero CMYK would match white.
  s.noColor = 1;
  EXPECT_EQ(BuiltInColorForCmyk(&s), -1);
}

TEST(BuiltInColours, ForName) {
  // Only the exact names of pure process values map to built-ins. A 50 % value, a name without K,
  // an RGB name and a free name all give -1.
  for (const auto& [name, color] :
       std::vector<std::pair<const char*, int>>{{"C=100 M=0 Y=0 K=0", kColorCyan},
                                                {"C=0 M=100 Y=0 K=0", 6},
                                                {"C=0 M=0 Y=100 K=0", 7},
                                                {"C=0 M=0 Y=0 K=100", kColorBlack},
                                                {"C=0 M=0 Y=0 K=0", kColorWhite},
                                                {"C=100 M=100 Y=100 K=100", 8},
                                                {"C=50 M=0 Y=0 K=0", -1},
                                                {"C=0 M=0 Y=0", -1},
                                                {"R=0 G=0 B=0", -1},
                                                {"Gold", -1}}) {
    SwatchRecord s{};
    // The name is set without a context, and BuiltInColorForName gets none either, so the match
    // rests on the name alone.
    TextRecFromCString(nullptr, &s.name, name, 0);
    EXPECT_EQ(BuiltInColorForName(nullptr, &s), color) << name;
  }
}

}  // namespace
}  // namespace vorn::test
