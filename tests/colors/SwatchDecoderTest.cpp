// The swatch decoder on documents of both container formats and data orders: every kind of
// swatch, the lists and what a damaged swatch leaves.
#include "colors/SwatchFixture.h"

namespace vorn::test {
namespace {

// One form the decoder tests run under: a container layout, a major version and a byte order. The
// name becomes the suffix of each test's name.
struct Form {
  const char* name;
  int32_t major;
  ByteOrder order;
  FixtureFormat format;
};

// NewDocument builds an empty swatch document in the parameter's form, so every TEST_P of this
// fixture runs once for each entry of the Forms list.
class Decoder : public ColorsTest, public ::testing::WithParamInterface<Form> {
 protected:
  SwatchDocument NewDocument() const {
    return SwatchDocument(GetParam().major, GetParam().order, GetParam().format);
  }
};

// Turns the record's UTF-16 name into a std::string, so expectations can compare it with plain
// literals.
std::string Name(const SwatchRecord& s) { return Narrow(s.name); }

// One object for each kind of swatch, all in the first workspace list. The checks below look up
// each record by its uid.
TEST_P(Decoder, EveryKindOfSwatch) {
  SwatchDocument d = NewDocument();
  // CMYK fractions are scaled to 0..65535 and truncated. For example, 0.1 * 65535 = 6553.5 becomes
  // 6553, and 0.3 gives 19660.5, which becomes 19660.
  d.Process(100, "C=10 M=20 Y=30 K=40", 0.1, 0.2, 0.3, 0.4);
  // An empty name with swatch type 5 makes the decoder build the name from the values: 1.0 gives
  // 255, and 0.5 gives 127.5, which becomes 127.
  d.Add(101).Attr(7952, d.Named("", 5)).Attr(7937, RgbData(1.0, 0.5, 0.0));
  d.Add(102).Attr(7952, d.Named("", 5)).Attr(7937, LabData(50, 130, -20));
  // A process colour with one ink in its ink list. It is expected to set singleInk, unlike swatch
  // 100, whose ink list is empty.
  d.Process(103, "Spot Red", 0, 1, 1, 0).Attr(7945, InkListData({200}));
  // A tint of swatch 100 at 50 percent.
  d.Add(104).Attr(7952, d.Named("", 5)).Attr(279, FixtureData().I32(100)).Attr(7972, TintData(50));
  // The colour data of space 9 holds two values while the ink list names three inks. Only two ink
  // entries come out.
  d.Add(105)
      .Attr(7952, d.Named("Mix"))
      .Attr(7937, ColorData(9, {0.5, 0.25}))
      .Attr(7945, InkListData({7, 8, 9}));
  // A gradient from swatch 100 to swatch 101, with two doubles per stop and type 2.
  d.Add(106, kGradientClassId)
      .Attr(21763, GradientData({100, 101}, {0, 1, 0.25, 1}, 2))
      .Attr(21765, d.doc.Name(""));
  d.Add(14, kNoneClassId).Attr(279, FixtureData().I32(0)).Attr(7984, d.doc.Name("None"));
  d.List({100, 101, 102, 103, 104, 105, 106, 14});
  ConversionContext& ctx = Read(d);
  // Each of the eight listed uids yields a record, and nothing is marked damaged.
  ASSERT_EQ(MemHandleCount(ctx.recordArrays.swatches), 8);
  EXPECT_FALSE(ctx.problems.damaged);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 0);

  const SwatchRecord cmyk = Swatch(ctx, 100);
  EXPECT_EQ(Name(cmyk), "C=10 M=20 Y=30 K=40");
  EXPECT_EQ(SwatchTagText(cmyk.modelTag), "QCMK");
  EXPECT_EQ(cmyk.colorKind, kColorKindCMYK);
  EXPECT_EQ(cmyk.swatchType, 15);
  EXPECT_EQ(cmyk.libraryCode, kNoLibrary);
  EXPECT_EQ((std::vector<int>{cmyk.cmyk[0], cmyk.cmyk[1], cmyk.cmyk[2], cmyk.cmyk[3]}),
            (std::vector<int>{6553, 13107, 19660, 26214}));
  // rgb[0] is expected to be 65535 minus cyan and black together: 65535 - (6553 + 26214) = 32768.
  EXPECT_EQ(cmyk.rgb[0], 65535 - (6553 + 26214));
  // Decoding alone leaves the host colour index at -1. It changes only when the colour list is
  // built.
  EXPECT_EQ(cmyk.hostColorIndex, -1);
  EXPECT_EQ(cmyk.classId, kColorClassId);

  const SwatchRecord rgb = Swatch(ctx, 101);
  EXPECT_EQ(Name(rgb), "R=255 G=127 B=0");
  EXPECT_EQ(SwatchTagText(rgb.modelTag), "QRGB");
  EXPECT_EQ((std::vector<int>{rgb.rgb[0], rgb.rgb[1], rgb.rgb[2]}), (std::vector<int>{65535, 32767, 0}));
  EXPECT_EQ(rgb.swatchType, 5);
  EXPECT_EQ(rgb.isGradient, 0);

  const SwatchRecord lab = Swatch(ctx, 102);
  EXPECT_EQ(Name(lab), "L=50 a=120 b=-20");
  EXPECT_EQ(SwatchTagText(lab.modelTag), "QLAB");
  // These values fit a clamped to 120, as the made-up name shows. L 50 of 100 gives 32767, (120 +
  // 128) * 256 gives 63488, and (-20 + 128) * 256 gives 27648.
  EXPECT_EQ((std::vector<int>{lab.cmyk[0], lab.cmyk[1], lab.cmyk[2], lab.cmyk[3]}),
            (std::vector<int>{32767, 63488, 27648, 0}));

  EXPECT_EQ(Swatch(ctx, 103).singleInk, 1);
  EXPECT_EQ(Swatch(ctx, 100).singleInk, 0);

  const SwatchRecord tint = Swatch(ctx, 104);
  EXPECT_EQ(tint.baseColor, 100);
  // A tint is kept as a fraction of 65536: 50 / 100 * 65536 = 32768.
  EXPECT_EQ(tint.tint, 32768.0);

  const SwatchRecord mix = Swatch(ctx, 105);
  EXPECT_EQ(mix.colorKind, kColorKindMixedInk);
  const std::vector<SwatchInk> inks = InksOf(mix);
  ASSERT_EQ(inks.size(), 2u) << "the ink list keeps as many inks as the colour record made room for";
  EXPECT_EQ(inks[0].ownerUid, 105);
  EXPECT_EQ(inks[0].inkUid, 7);
  EXPECT_EQ(inks[0].fraction, 0.5);
  EXPECT_EQ(inks[1].inkUid, 8);
  EXPECT_EQ(inks[1].fraction, 0.25);

  const SwatchRecord gradient = Swatch(ctx, 106);
  EXPECT_EQ(gradient.isGradient, 1);
  EXPECT_EQ(gradient.swatchType, 5);
  EXPECT_EQ(gradient.gradientStops, 2);
  EXPECT_EQ(gradient.gradientEnds[0], 100);
  EXPECT_EQ(gradient.gradientEnds[1], 101);
  EXPECT_EQ(gradient.gradientShape, 27674);
  EXPECT_EQ(gradient.modelTag, 0);
  // A gradient has no colour model of its own (tag 0). Its empty name is replaced by the all-zero
  // CMYK name.
  EXPECT_EQ(Name(gradient), "C=0 M=0 Y=0 K=0");

  const SwatchRecord none = Swatch(ctx, 14);
  EXPECT_EQ(none.noColor, 1);
  EXPECT_EQ(TextRecLength(&none.name), 0) << "the None swatch gets no default name";
  EXPECT_EQ(none.classId, kNoneClassId);
}

// Only the class marks this swatch: its name attribute exists but has no bytes.
TEST_P(Decoder, TheNoneSwatchIsKnownByItsRecordEvenWithoutData) {
  SwatchDocument d = NewDocument();
  FixtureObject& none = d.Add(14, kNoneClassId);
  none.Attr(279, FixtureData().I32(0));
  // Pushed directly so the attribute has empty data and no third field, which Attr would not
  // produce.
  none.attrs.push_back(FixtureAttr{7984, FixtureData(), std::nullopt});
  d.List({14});
  ConversionContext& ctx = Read(d);
  EXPECT_EQ(Swatch(ctx, 14).noColor, 1);
}

TEST_P(Decoder, PastedSmoothShadesAreNoColours) {
  SwatchDocument d = NewDocument();
  // A smooth shade object with 92 zero bytes. It should stay in the list, marked as an unknown
  // class.
  std::vector<uint8_t> shade(92, 0);
  d.Add(130, kSmoothShadeClassId).Attr(21810, FixtureData().Bytes(shade)).Attr(21809, d.doc.Name("").I32(5));
  d.List({130});
  ConversionContext& ctx = Read(d);
  const SwatchRecord s = Swatch(ctx, 130);
  EXPECT_EQ(s.classId, kSmoothShadeClassId);
  EXPECT_EQ(s.unknownClass, 1);
}

// Uid 4321 in the first list, and uids 4322 and 4323 in the second, have no objects. Each list
// keeps one record per entry, leaves the unread ones zeroed and counts them: 1 for the first list
// and 2 for the second.
TEST_P(Decoder, ListedObjectsThatCannotBeReadLeaveZeroedRecordsAndCount) {
  SwatchDocument d = NewDocument();
  d.Process(100, "Gold", 0, 0.2, 1, 0);
  d.Ink(7, "Process Cyan");
  d.List({100, 4321});
  d.Inks({7, 4322, 4323});
  ConversionContext& ctx = Read(d);
  const std::vector<SwatchRecord> first = Records(ctx.recordArrays.swatches);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].uid, 0);
  EXPECT_EQ(first[1].hostColorIndex, 0) << "a record whose object was not read stays zeroed";
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 1);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[1], 2);
  const std::vector<SwatchRecord> inks = Records(ctx.recordArrays.secondSwatches);
  ASSERT_EQ(inks.size(), 3u);
  EXPECT_EQ(Name(inks[0]), "Process Cyan");
}

// Without the list attributes, records come from the objects of the colour, gradient and None
// classes. Inks of the ink class go to the second list. The order is not fixed, so the uids are
// sorted before comparing.
TEST_P(Decoder, WithoutListAttributesTheSwatchClassesAreRead) {
  SwatchDocument d = NewDocument();
  d.Process(100, "Gold", 0, 0.2, 1, 0);
  d.Add(101, kGradientClassId)
      .Attr(21763, GradientData({100, 11}, {0, 1, 0.5, 0.5}, 1))
      .Attr(21765, d.doc.Name(""));
  d.Add(14, kNoneClassId).Attr(7984, d.doc.Name("None"));
  d.Ink(7, "Process Cyan");
  d.doc.withSwatchLists = false;
  ConversionContext& ctx = Read(d);
  std::vector<int32_t> uids;
  for (const SwatchRecord& s : Records(ctx.recordArrays.swatches)) uids.push_back(s.uid);
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(uids, (std::vector<int32_t>{14, 100, 101}));
  ASSERT_EQ(MemHandleCount(ctx.recordArrays.secondSwatches), 1);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 0);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[1], 0);
}

// With neither lists nor swatch objects, no record is made, and each list's problem counter is 1.
TEST_P(Decoder, NoListAndNoSwatchObjectsIsAProblemOfEachList) {
  SwatchDocument d = NewDocument();
  d.doc.withSwatchLists = false;
  ConversionContext& ctx = Read(d);
  EXPECT_EQ(MemHandleCount(ctx.recordArrays.swatches), 0);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 1);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[1], 1);
}

// Attributes shorter than their values or counts: what can be read is kept, nothing else.
TEST_P(Decoder, CountsAndLengthsAreCheckedAgainstTheirAttribute) {
  SwatchDocument d = NewDocument();
  // The colour data claims four values but holds one double.
  d.Add(100).Attr(7952, d.Named("Short")).Attr(7937, FixtureData().I32(6).I16(4).F64(1.0));
  // An ink count of a million with only two uids present. The two that can be read are kept.
  d.Add(101).Attr(7952, d.Named("Inks")).Attr(7945, FixtureData().I32(0).I32(1000000).I32(7).I32(8));
  // The data claims 30000 values but holds one, so it becomes one ink with fraction 0.5.
  d.Add(102).Attr(7952, d.Named("Mixed")).Attr(7937, FixtureData().I32(9).I16(30000).F64(0.5));
  // The data claims 400 stops, but only two uids and one double follow. The result gets the same
  // shape, 10000, as a regular two-stop gradient of type 1.
  d.Add(103).Attr(7952, d.Named("Stops")).Attr(21763, FixtureData().I16(400).I32(100).I32(101).F64(0));
  // The name is followed only by the swatch type. The library code is never read and stays 0
  // instead of kNoLibrary.
  d.Add(104).Attr(7952, FixtureData().Append(d.doc.Name("Cut")).I32(15));
  // A negative ink count leaves the record with no ink handle at all.
  d.Add(105).Attr(7952, d.Named("Negative")).Attr(7945, FixtureData().I32(0).I32(-3).I32(7));
  d.List({100, 101, 102, 103, 104, 105});
  ConversionContext& ctx = Read(d);
  EXPECT_TRUE(ctx.problems.damaged);
  const SwatchRecord shortColor = Swatch(ctx, 100);
  EXPECT_EQ(shortColor.colorKind, kColorKindNone) << "a colour record without its four values sets nothing";
  EXPECT_EQ(shortColor.cmyk[0], 0);
  const std::vector<SwatchInk> inks = InksOf(Swatch(ctx, 101));
  ASSERT_EQ(inks.size(), 2u);
  EXPECT_EQ(inks[1].inkUid, 8);
  const std::vector<SwatchInk> mixed = InksOf(Swatch(ctx, 102));
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].fraction, 0.5);
  const SwatchRecord stops = Swatch(ctx, 103);
  EXPECT_EQ(stops.isGradient, 1);
  EXPECT_EQ(stops.gradientEnds[0], 100);
  EXPECT_EQ(stops.gradientShape, 10000);
  EXPECT_EQ(Name(Swatch(ctx, 104)), "Cut");
  EXPECT_EQ(Swatch(ctx, 104).libraryCode, 0);
  EXPECT_EQ(Swatch(ctx, 105).inks, 0u);
}

// Three paged forms of different versions, and the old container in both byte orders.
INSTANTIATE_TEST_SUITE_P(
    Forms, Decoder,
    ::testing::Values(Form{"PagedLittleV5", 5, ByteOrder::kLittle, FixtureFormat::kPaged},
                      Form{"PagedBigV4", 4, ByteOrder::kBig, FixtureFormat::kPaged},
                      Form{"PagedLittleV7", 7, ByteOrder::kLittle, FixtureFormat::kPaged},
                      Form{"OldBigV3", 3, ByteOrder::kBig, FixtureFormat::kOld},
                      Form{"OldLittleV3", 3, ByteOrder::kLittle, FixtureFormat::kOld}),
    [](const auto& param) { return std::string(param.param.name); });

struct TintCase {
  double percent;
  double fraction;
};

class Tints : public ColorsTest, public ::testing::WithParamInterface<TintCase> {};

// The tint attribute's percent comes out as a fraction of 65536.
TEST_P(Tints, PercentBecomesAFraction) {
  SwatchDocument d;
  d.Add(100).Attr(7952, d.Named("T")).Attr(7972, TintData(GetParam().percent));
  d.List({100});
  EXPECT_EQ(Swatch(Read(d), 100).tint, GetParam().fraction);
}

// Both 100 and -1 give the full 65536, 12.5 gives 8192 and NaN gives 0, while -5 is kept
// unchanged.
INSTANTIATE_TEST_SUITE_P(Values, Tints,
                         ::testing::Values(TintCase{100, 65536}, TintCase{-1, 65536}, TintCase{0, 0},
                                           TintCase{50, 32768}, TintCase{-5, -5}, TintCase{12.5, 8192},
                                           TintCase{std::numeric_limits<double>::quiet_NaN(), 0}));

struct ShapeCase {
  std::vector<int32_t> stops;
  std::vector<double> positions;
  int32_t type;
  int32_t shape;
};

class GradientShapes : public ColorsTest, public ::testing::WithParamInterface<ShapeCase> {};

// The gradient attribute is built by hand so the stop count, positions and type can vary. The
// shape follows them, the type is copied as given, and no case counts as damage.
TEST_P(GradientShapes, FollowStopsPositionsAndType) {
  const ShapeCase& c = GetParam();
  FixtureData g;
  g.I16(int16_t(c.stops.size()));
  for (int32_t uid : c.stops) g.I32(uid);
  for (double p : c.positions) g.F64(p);
  g.I32(c.type);
  SwatchDocument d;
  d.Add(100, kGradientClassId).Attr(21763, g).Attr(21765, d.doc.Name("G"));
  d.List({100});
  ConversionContext& ctx = Read(d);
  EXPECT_EQ(Swatch(ctx, 100).gradientShape, c.shape);
  EXPECT_EQ(Swatch(ctx, 100).gradientType, c.type);
  EXPECT_FALSE(ctx.problems.damaged);
}

// For two stops of type 2, the middle positions 0.25, 0.5 and 0.75 each give their own shape.
// Three stops of type 1 give 27672 only when the last position is 1; with 0.9 they fall back to
// the two-stop value 10000.
INSTANTIATE_TEST_SUITE_P(Cases, GradientShapes,
                         ::testing::Values(ShapeCase{{1, 2}, {0, 1, 0.5, 0.5}, 1, 10000},
                                           ShapeCase{{1, 2, 3}, {0, 0.5, 1, 0.25, 0.75, 1}, 1, 27672},
                                           ShapeCase{{1, 2, 3}, {0, 0.5, 1, 0.25, 0.75, 0.9}, 1, 10000},
                                           ShapeCase{{1, 2}, {0, 1, 0.25, 1}, 2, 27674},
                                           ShapeCase{{1, 2}, {0, 1, 0.75, 1}, 2, 27676},
                                           ShapeCase{{1, 2}, {0, 1, 0.5, 1}, 2, 27675},
                                           ShapeCase{{1, 2, 3}, {0, 0.5, 1, 0.25, 0.75, 1}, 2, 27675}));

}  // namespace
}  // namespace vorn::test
