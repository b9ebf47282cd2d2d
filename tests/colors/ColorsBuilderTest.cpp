// The "Colors" stage in the stand-in host: which swatches become which host colours.
#include <map>

#include "colors/SwatchFixture.h"

namespace vorn::test {
namespace {

using hostapi::kColorBlack;
using hostapi::kColorCyan;
using hostapi::kColorMagenta;
using hostapi::kColorRegistration;
using hostapi::kColorWhite;
using hostapi::kColorYellow;

// InDesign's standard swatches as every real file holds them (attribute forms of the samples).
void AddStandardSwatches(SwatchDocument& d) {
  // Each standard swatch is added with the attribute set the samples show. 18, 20 and 21 are
  // process swatches whose names state their CMYK values, so 18 and 20 can match built-ins by name
  // while 21 cannot.
  d.Add(11).Attr(7945, InkListData({})).Attr(7937, CmykData(0, 0, 0, 1)).Attr(7952, d.Named("Black", 10));
  d.Add(12).Attr(7937, CmykData(1, 0, 0, 0)).Attr(7952, d.Named("Cyan", 0));
  d.Add(13).Attr(7937, CmykData(0, 1, 0, 0)).Attr(7952, d.Named("Magenta", 0));
  // 14 has no colour values at all. The tests map it to the none swatch by its class.
  d.Add(14, kNoneClassId).Attr(279, FixtureData().I32(0)).Attr(7984, d.doc.Name("None"));
  d.Add(15).Attr(7937, CmykData(0, 0, 0, 0)).Attr(7952, d.Named("Paper", 14));
  d.Add(16)
      .Attr(7945, FixtureData().I32(2).I32(0))
      .Attr(7952, d.Named("Registration", 10))
      .Attr(7937, CmykData(1, 1, 1, 1));
  d.Add(17).Attr(7937, CmykData(0, 0, 1, 0)).Attr(7952, d.Named("Yellow", 0));
  d.Process(18, "C=0 M=0 Y=100 K=0", 0, 0, 1, 0);
  d.Process(20, "C=100 M=0 Y=0 K=0", 1, 0, 0, 0);
  d.Process(21, "C=100 M=90 Y=10 K=0", 1, 0.9, 0.1, 0);
}
// The ten standard ids in the order the list gets them; there is no 19.
const std::vector<int32_t> kStandard = {11, 12, 13, 14, 15, 16, 17, 18, 20, 21};

TEST_F(ColorsTest, StandardSwatchesKeepTheBuiltInColoursAndClearTheDefaults) {
  SwatchDocument d;
  AddStandardSwatches(d);
  d.List(kStandard);
  ConversionContext& ctx = Build(d);
  // Only 21 adds a host colour. Every other standard swatch maps onto one of the six built-ins by
  // its values, its name or its class, and the new document's own default colours are cleared.
  EXPECT_EQ(HostColorNames(ctx),
            (std::vector<std::u16string>{u"White", u"Black", u"Cyan", u"Magenta", u"Yellow", u"Registration",
                                         u"C=100 M=90 Y=10 K=0"}));
  EXPECT_EQ(Swatch(ctx, 11).hostColorIndex, kColorBlack);
  EXPECT_EQ(Swatch(ctx, 12).hostColorIndex, kColorCyan) << "found by name";
  EXPECT_EQ(Swatch(ctx, 13).hostColorIndex, kColorMagenta);
  EXPECT_EQ(Swatch(ctx, 14).hostColorIndex, kNoneSwatch);
  EXPECT_EQ(Swatch(ctx, 15).hostColorIndex, kColorWhite);
  EXPECT_EQ(Swatch(ctx, 16).hostColorIndex, kColorRegistration);
  EXPECT_EQ(Swatch(ctx, 17).hostColorIndex, kColorYellow);
  EXPECT_EQ(Swatch(ctx, 18).hostColorIndex, kColorYellow) << "by its name, without a colour of its own";
  EXPECT_EQ(Swatch(ctx, 20).hostColorIndex, kColorCyan);
  const hostsim::HostColor* made = HostColorNamed(ctx, u"C=100 M=90 Y=10 K=0");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Swatch(ctx, 21).hostColorIndex, made->index);
  EXPECT_EQ(made->model, hostapi::kModelCMYK);
  // The components are fractions of 65535 cut toward zero: 0.9 gives 58981.5, kept as 58981, and
  // 0.1 gives 6553.5, kept as 6553.
  EXPECT_EQ(
      (std::vector<int>{made->components[0], made->components[1], made->components[2], made->components[3]}),
      (std::vector<int>{65535, 58981, 6553, 0}));
  EXPECT_EQ(made->mark, hostapi::kColorMarkMade);
  EXPECT_FALSE(made->spot);
  // The stage changes the host's colours in a single run.
  EXPECT_EQ(HostColors(ctx).changeRuns, 1);
}

TEST_F(ColorsTest, PureProcessNamesMapOntoBuiltInsOthersMakeColours) {
  SwatchDocument d;
  d.Process(100, "C=100 M=0 Y=0 K=0", 1, 0, 0, 0);
  d.Process(101, "C=50 M=0 Y=0 K=0", 0.5, 0, 0, 0);
  d.Process(102, "C=0 M=0 Y=0 K=100", 0, 0, 0, 1);
  d.Process(103, "C=100 M=100 Y=100 K=100", 1, 1, 1, 1);
  // The leading zero in "C=05" keeps the name from matching a built-in, and its 0.05 keeps its
  // values from matching cyan.
  d.Process(104, "C=05 M=0 Y=0 K=0", 0.05, 0, 0, 0);
  d.List({100, 101, 102, 103, 104});
  ConversionContext& ctx = Build(d);
  EXPECT_EQ(Swatch(ctx, 100).hostColorIndex, kColorCyan);
  EXPECT_EQ(Swatch(ctx, 102).hostColorIndex, kColorBlack);
  EXPECT_EQ(Swatch(ctx, 103).hostColorIndex, kColorRegistration);
  EXPECT_NE(HostColorNamed(ctx, u"C=50 M=0 Y=0 K=0"), nullptr);
  EXPECT_GT(Swatch(ctx, 101).hostColorIndex, kColorRegistration);
  EXPECT_NE(HostColorNamed(ctx, u"C=05 M=0 Y=0 K=0"), nullptr) << "5 % is not 0 %";
  // The count is the six built-ins plus the colours made for 101 and 104.
  EXPECT_EQ(HostColors(ctx).colors().size(), 6u + 2u);
}

TEST_F(ColorsTest, SwatchesOfOneNameShareOneHostColour) {
  SwatchDocument d;
  d.Process(100, "Gold", 0, 0.2, 1, 0);
  d.Process(101, "Gold", 0, 0.3, 1, 0);
  d.List({100, 101});
  ConversionContext& ctx = Build(d);
  EXPECT_EQ(Swatch(ctx, 100).hostColorIndex, Swatch(ctx, 101).hostColorIndex);
  // Two Gold swatches with different values share one host colour, so the count is the six
  // built-ins plus one.
  EXPECT_EQ(HostColors(ctx).colors().size(), 7u);
}

TEST_F(ColorsTest, NamesTheHostRefusesGetANumber) {
  SwatchDocument d;
  d.Process(100, "Gold", 0, 0.2, 1, 0);
  d.Process(101, "gold", 0, 0.3, 1, 0);
  d.Process(102, "GOLD", 0, 0.4, 1, 0);
  d.Process(103, "white", 0, 0.5, 0, 0);
  d.List({100, 101, 102, 103});
  ConversionContext& ctx = Build(d);
  // Names clash regardless of case. "gold" and "GOLD" become the second and third of the name, and
  // "white" clashes with the built-in White, so it takes " 2".
  for (const auto& [uid, name] : std::vector<std::pair<int32_t, std::u16string>>{
           {100, u"Gold"}, {101, u"gold 2"}, {102, u"GOLD 3"}, {103, u"white 2"}}) {
    const hostsim::HostColor* c = HostColorNamed(ctx, name);
    ASSERT_NE(c, nullptr) << uid;
    EXPECT_EQ(Swatch(ctx, uid).hostColorIndex, c->index) << uid;
  }
  // The 0.5 magenta of "white 2" gives 32767.5, kept as 32767, so the renamed colour keeps its own
  // values.
  EXPECT_EQ(HostColorNamed(ctx, u"white 2")->components[1], 32767);
}

TEST_F(ColorsTest, RgbLabAndSpotColoursKeepTheirModel) {
  SwatchDocument d;
  d.Add(100).Attr(7952, d.Named("Violet")).Attr(7937, RgbData(0.5, 0, 0.5));
  d.Add(101).Attr(7952, d.Named("Clay")).Attr(7937, LabData(50, 20, -10));
  d.Process(102, "Spot Red", 0, 1, 1, 0).Attr(7945, InkListData({9}));
  d.Add(103).Attr(7952, d.Named("Screen White")).Attr(7937, RgbData(1, 1, 1));
  d.List({100, 101, 102, 103});
  ConversionContext& ctx = Build(d);
  const hostsim::HostColor* violet = HostColorNamed(ctx, u"Violet");
  ASSERT_NE(violet, nullptr);
  EXPECT_EQ(violet->model, hostapi::kModelRGB);
  // RGB components are also fractions of 65535 cut toward zero, so 0.5 gives 32767.
  EXPECT_EQ((std::vector<int>{violet->components[0], violet->components[1], violet->components[2]}),
            (std::vector<int>{32767, 0, 32767}));
  const hostsim::HostColor* clay = HostColorNamed(ctx, u"Clay");
  ASSERT_NE(clay, nullptr);
  EXPECT_EQ(clay->model, hostapi::kModelLab);
  // Lab lightness 50 gives 32767, and the fourth slot is 0 for this three-value model.
  EXPECT_EQ(clay->components[0], 32767);
  EXPECT_EQ(clay->components[3], 0);
  const hostsim::HostColor* spot = HostColorNamed(ctx, u"Spot Red");
  ASSERT_NE(spot, nullptr);
  // Spot Red, with an ink list added to its process attributes, becomes a spot host colour.
  EXPECT_TRUE(spot->spot);
  // An RGB white (whose CMYK slots are all 0) is an RGB colour: only CMYK swatches stand for the
  // paper.
  const hostsim::HostColor* white = HostColorNamed(ctx, u"Screen White");
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->model, hostapi::kModelRGB);
  EXPECT_EQ(Swatch(ctx, 103).hostColorIndex, white->index);
}

TEST_F(ColorsTest, GradientsTintsSmoothShadesAndTheNoneSwatchGetNoColourOfTheirOwn) {
  SwatchDocument d;
  d.Process(100, "Gold", 0, 0.2, 1, 0);
  d.Add(101).Attr(7952, d.Named("", 5)).Attr(7937, CmykData(0, 0, 0, 0));
  d.Add(102, kGradientClassId)
      .Attr(21763, GradientData({101, 100}, {0, 1, 0.5, 0.5}, 1))
      .Attr(21765, d.doc.Name(""));
  d.Add(103).Attr(7952, d.Named("", 5)).Attr(279, FixtureData().I32(100)).Attr(7972, TintData(40));
  d.Add(104, kSmoothShadeClassId)
      .Attr(21810, FixtureData().Bytes(std::vector<uint8_t>(92, 0)))
      .Attr(21809, d.doc.Name("").I32(5));
  d.Add(105, kNoneClassId).Attr(7984, d.doc.Name("None"));
  d.Add(106).Attr(7949, d.doc.Name("Named, no colour"));
  d.List({100, 101, 102, 103, 104, 105, 106});
  // Of these seven swatches only Gold makes a host colour. 106 is named but has no colour values,
  // so it makes nothing.
  ConversionContext& ctx = Build(d);
  EXPECT_EQ(Swatch(ctx, 101).hostColorIndex, kNoHostColor) << "unnamed: made when something uses it";
  EXPECT_EQ(Swatch(ctx, 102).hostColorIndex, kNoHostColor);
  EXPECT_EQ(Swatch(ctx, 103).hostColorIndex, kNoHostColor);
  EXPECT_EQ(Swatch(ctx, 104).hostColorIndex, kNoHostColor);
  EXPECT_EQ(Swatch(ctx, 105).hostColorIndex, kNoneSwatch);
  EXPECT_EQ(HostColorNames(ctx), (std::vector<std::u16string>{u"White", u"Black", u"Cyan", u"Magenta",
                                                              u"Yellow", u"Registration", u"Gold"}));
}

// Second list: the inks; first list: a spot colour and mixed inks.
SwatchDocument MixedInkDocument() {
  // Inks 7, 8 and 9 go in the second list. 103 is the spot colour on ink 9, 105 and 106 mix two
  // inks each, and 107 is a tint of 106 whose own ink list {7, 7} does not decide its inks.
  SwatchDocument d;
  d.Ink(7, "Process Cyan");
  d.Ink(8, "Process Black");
  d.Ink(9, "Spot Red");
  d.Process(103, "Spot Red", 0, 1, 1, 0).Attr(7945, InkListData({9}));
  d.Add(105).Attr(7952, d.Named("Mix")).Attr(7945, InkListData({7, 9})).Attr(7937, ColorData(9, {0.5, 0}));
  d.Add(106).Attr(7952, d.Named("Base")).Attr(7945, InkListData({8, 9})).Attr(7937, ColorData(9, {0, 0.25}));
  d.Add(107)
      .Attr(7952, d.Named("Base tint"))
      .Attr(279, FixtureData().I32(106))
      .Attr(7945, InkListData({7, 7}))
      .Attr(7937, ColorData(9, {0.3, 0.6}));
  d.Inks({7, 8, 9});
  d.List({103, 105, 106, 107});
  return d;
}

// Turns a host colour's inks into (host colour index, fraction) pairs, in order, so the tests can
// compare them whole.
std::vector<std::pair<int, int>> InkPairs(const hostsim::HostColor& c) {
  std::vector<std::pair<int, int>> out;
  for (const hostsim::HostColorInk& i : c.inks) out.emplace_back(i.ink, i.fraction);
  return out;
}

TEST_F(ColorsTest, MixedInksBecomeMultiInkColoursOfTheirInksHostColours) {
  SwatchDocument d = MixedInkDocument();
  ConversionContext& ctx = Build(d);
  const int32_t spot = Swatch(ctx, 103).hostColorIndex;
  const hostsim::HostColor* mix = HostColorNamed(ctx, u"Mix");
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(mix->mark, hostapi::kColorMarkMultiInk);
  EXPECT_EQ(Swatch(ctx, 105).hostColorIndex, mix->index);
  // Fractions are of 65536. 0.5 gives 32768, and the 0 % ink, counted as 0.001, gives 65.536, kept
  // as 65.
  EXPECT_EQ(InkPairs(*mix), (std::vector<std::pair<int, int>>{{kColorCyan, 32768}, {spot, 65}}))
      << "an ink of 0 % counts as 0.001";
  const hostsim::HostColor* base = HostColorNamed(ctx, u"Base");
  ASSERT_NE(base, nullptr);
  // 106's 0 % ink becomes 65536 because 107 is a tint of it, and 0.25 gives 16384.
  EXPECT_EQ(InkPairs(*base), (std::vector<std::pair<int, int>>{{kColorBlack, 65536}, {spot, 16384}}))
      << "a mixed ink that another one is a tint of takes 100 % for an ink of 0 %";
  const hostsim::HostColor* tint = HostColorNamed(ctx, u"Base tint");
  ASSERT_NE(tint, nullptr);
  // 107's own fractions 0.3 and 0.6 give 19660.8 and 39321.6, kept as 19660 and 39321. They apply
  // to 106's inks, black and the spot colour, not to 107's own list.
  EXPECT_EQ(InkPairs(*tint), (std::vector<std::pair<int, int>>{{kColorBlack, 19660}, {spot, 39321}}))
      << "a tint's inks are its base colour's, with its own fractions";
}

TEST_F(ColorsTest, ACancelledFirstPassStillMakesTheMultiInkColours) {
  SwatchDocument d = MixedInkDocument();
  d.Process(110, "Gold", 0, 0.2, 1, 0);
  d.List({110, 103, 105, 106, 107});
  // Read is used instead of Build so that the colour stage can be run by hand after abortFlag is
  // set.
  ConversionContext& ctx = Read(d);
  // 6 is the length of "x.indd" in UTF-16 units.
  TextRecSet(&ctx.fileRecord.name, u"x.indd", 6, 0);
  ASSERT_EQ(CreateHostDocument(&ctx), 0);
  ctx.abortFlag = 1;
  // The cancelled stage returns -1 and makes no process colour such as Gold, yet the multi-ink
  // colour Mix is still made.
  EXPECT_EQ(BuildColorList(&ctx), -1);
  EXPECT_EQ(HostColorNamed(ctx, u"Gold"), nullptr);
  EXPECT_NE(HostColorNamed(ctx, u"Mix"), nullptr);
}

TEST_F(ColorsTest, TheHostColourOfAnInk) {
  SwatchDocument d = MixedInkDocument();
  ConversionContext& ctx = Build(d);
  // Inks 7 and 8 map to built-ins, and ink 9 maps to the host colour of 103, the spot swatch on
  // that ink.
  EXPECT_EQ(HostColorForInk(&ctx, 7), kColorCyan);
  EXPECT_EQ(HostColorForInk(&ctx, 8), kColorBlack);
  EXPECT_EQ(HostColorForInk(&ctx, 9), Swatch(ctx, 103).hostColorIndex);
  EXPECT_EQ(HostColorForInk(&ctx, 4444), kNoHostColor) << "not an ink: no colour, not the uid";
  // The second list holds the inks, so freeing it leaves HostColorForInk no ink to find, even for
  // 7.
  FreeSwatchArray(&ctx.recordArrays.secondSwatches);
  EXPECT_EQ(HostColorForInk(&ctx, 7), kNoHostColor) << "without inks: no colour, not the uid";
}

TEST_F(ColorsTest, TheSavedDocumentListsEveryHostColour) {
  SwatchDocument d = MixedInkDocument();
  d.Add(120).Attr(7952, d.Named("Violet")).Attr(7937, RgbData(0.5, 0, 0.5));
  d.List({103, 105, 106, 107, 120});
  ConversionContext& ctx = Build(d);
  // The saved host document's colours, found by the id stored in ctx.hostDocumentId and keyed by
  // name below.
  const nlohmann::json colors = host_->host().documents().DocumentJson(
      *host_->host().documents().DocumentById(ctx.hostDocumentId))["colors"];
  std::map<std::string, nlohmann::json> byName;
  for (const auto& c : colors) byName[c["name"].get<std::string>()] = c;
  EXPECT_EQ(byName["White"]["builtIn"], true);
  EXPECT_EQ(byName["Spot Red"]["spot"], true);
  // Saved CMYK values are percentages from 0 to 100 and RGB values run from 0 to 255, so Violet's
  // 0.5 becomes 127.5. A multi-ink colour lists each ink by its host colour's name and a
  // percentage.
  EXPECT_EQ(byName["Spot Red"]["values"], (nlohmann::json{0.0, 100.0, 100.0, 0.0}));
  EXPECT_EQ(byName["Violet"]["model"], "RGB");
  EXPECT_EQ(byName["Violet"]["values"], (nlohmann::json{127.5, 0.0, 127.5}));
  EXPECT_EQ(byName["Mix"]["model"], "multiInk");
  EXPECT_EQ(byName["Mix"]["inks"][0], (nlohmann::json{{"color", "Cyan"}, {"percent", 50.0}}));
  EXPECT_EQ(byName.count("Red"), 0u) << "the new document's default colours are gone";
}

}  // namespace
}  // namespace vorn::test
