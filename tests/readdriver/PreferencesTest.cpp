// Workspace preferences: units, facing pages, text percentages, 1375 lengths and the document
// language.
#include <cmath>

#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// A document with one layer and one page on a master and a document spread.
DocumentFixture SoundDocument(int32_t major = 5, ByteOrder order = ByteOrder::kLittle,
                              FixtureFormat format = FixtureFormat::kPaged) {
  // One layer, plus one page on a master spread and one on a document spread, so the page size
  // comes from a real page rather than the default.
  DocumentFixture doc(major, order, format);
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  doc.AddSpread(false, {PageBounds{}});
  return doc;
}

struct LanguageCase {
  const char* name;
  int32_t code;
};

class LanguageName : public ReadDriverTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageName, GivesItsHostCode) {
  DocumentFixture doc = SoundDocument();
  // Each language entry pairs a key with a name; key 7 is looked up again below.
  doc.SetLanguages({{7, GetParam().name}});
  HostLanguageCode = 3;  // a name of the table never falls back to the host
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.documentLanguage, GetParam().code);
  EXPECT_EQ(ctx.defaultTextAttrs.language, GetParam().code);
  // DocLanguageCode maps a key from the list to the host code of its name.
  EXPECT_EQ(DocLanguageCode(&ctx, 7), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageName,
    ::testing::Values(LanguageCase{"English: USA", 0}, LanguageCase{"English: USA Medical", 0},
                      LanguageCase{"Neutral", 254}, LanguageCase{"Catalan", 73},
                      LanguageCase{"English: UK", 2}, LanguageCase{"French: Canadian", 11},
                      LanguageCase{"German: Traditional", 3}, LanguageCase{"German: Reformed", 70},
                      LanguageCase{"German: Swiss", 19}, LanguageCase{"Norwegian: Nynorsk", 101},
                      LanguageCase{"Portuguese: Brazilian", 71}, LanguageCase{"Turkish", 24},
                      LanguageCase{"Japanese", 14}));

TEST_F(ReadDriverTest, LanguageListOfUnknownNamesGivesTheHostLanguage) {
  DocumentFixture doc = SoundDocument();
  // Names are matched exactly: "german: swiss" is unknown, although "German: Swiss" gives 19.
  doc.SetLanguages({{1, "Klingon"}, {2, "german: swiss"}, {3, "Bulgarian"}});
  HostLanguageCode = 3;
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.documentLanguage, 3);
  EXPECT_EQ(DocLanguageCode(&ctx, 2), 3);
}

TEST_F(ReadDriverTest, LanguageEntriesAreTakenInOrderByKey) {
  DocumentFixture doc = SoundDocument();
  doc.SetLanguages({{1, "Bulgarian"}, {2, "German: Swiss"}, {3, "French"}, {4, "Dutch"}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.documentLanguage, 19);  // the first known name, whatever its key
  // French gives 1 and Dutch gives 5, though neither is among the parameter cases above.
  EXPECT_EQ(DocLanguageCode(&ctx, 3), 1);
  EXPECT_EQ(DocLanguageCode(&ctx, 4), 5);
  EXPECT_EQ(DocLanguageCode(&ctx, 1), 0);  // a key whose name is unknown: the host's language
  EXPECT_EQ(DocLanguageCode(&ctx, 99), 0);
  EXPECT_NE(log().find("InDesign Document Language=GrSwiss"), std::string::npos);
}

TEST_F(ReadDriverTest, LanguageCountBeyondTheDataEndsWithTheData) {
  DocumentFixture doc = SoundDocument();
  FixtureData d;
  // Attribute 11536 holds a count, then an int32 key and a name for each entry. The count claims
  // 0x7FFFFFFF entries, but only one follows.
  d.I32(0x7FFFFFFF).I32(5).Append(doc.Name("Bulgarian"));
  doc.Workspace().Attr(11536, d);
  HostLanguageCode = 1;
  ConversionContext& ctx = ReadModel(doc.Bytes());
  // The only entry, Bulgarian, is unknown, so the host language 1 stands.
  EXPECT_EQ(ctx.documentLanguage, 1);
}

TEST_F(ReadDriverTest, WithoutLanguageListTheHostLanguageCounts) {
  HostLanguageCode = 3;
  DocumentFixture doc = SoundDocument();
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.documentLanguage, 3);
}

TEST_F(ReadDriverTest, JapaneseOldFormatDocumentIsNotPagedAnyMore) {
  // A version 1, big-endian document in the old format.
  DocumentFixture doc = SoundDocument(1, ByteOrder::kBig, FixtureFormat::kOld);
  doc.SetLanguages({{1, "Japanese"}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.defaultTextAttrs.language, kLanguageJapanese);
  // In the old format, the Japanese language gives the old Japanese format marker. A paged
  // document with the same language keeps the paged marker.
  EXPECT_EQ(ctx.formatMarker, kFormatOldJapanese);
  EXPECT_FALSE(IsPagedFormat(ctx));

  DocumentFixture paged = SoundDocument();
  paged.SetLanguages({{1, "Japanese"}});
  EXPECT_EQ(ReadModel(paged.Bytes()).formatMarker, kFormatPaged);
}

TEST(MeasureUnits, InDesignUnitsMapToHostCodes) {
  // Units 4609 to 4615 map to fixed host codes whatever the host language.
  const std::pair<int32_t, uint8_t> cases[] = {{4609, 4}, {4610, 3}, {4611, 0}, {4612, 5},
                                               {4613, 1}, {4614, 7}, {4615, 6}};
  HostLanguageCode = 0;
  for (const auto& [unit, code] : cases) EXPECT_EQ(MapMeasureUnit(unit), code) << unit;
  // Unit 4608 follows the host language: 0 gives code 0 and no metric default, while 1 gives code
  // 1 and a metric default.
  EXPECT_EQ(MapMeasureUnit(4608), 0);
  EXPECT_FALSE(MetricDefault());
  HostLanguageCode = 1;
  EXPECT_EQ(MapMeasureUnit(4608), 1);
  EXPECT_EQ(MapMeasureUnit(4614), 7);
  EXPECT_TRUE(MetricDefault());
  // A plain TEST has no fixture TearDown, so the global is reset here.
  HostLanguageCode = 0;
}

TEST_F(ReadDriverTest, DefaultsStandWithoutPreferences) {
  HostLanguageCode = 3;
  DocumentFixture doc = SoundDocument();
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.facingPages, 1);
  EXPECT_EQ(ctx.columnCount, 1);
  // 786432 is 12 x 65536, twelve points in fixed point.
  EXPECT_EQ(ctx.gutterWidth, 786432.0);
  // With host language 3, both units default to code 1.
  EXPECT_EQ(ctx.measureUnits.horizontal, 1);
  EXPECT_EQ(ctx.measureUnits.vertical, 1);
  // 0x553F is 21823, about 33.3 percent of 65536; 0x10000 is 100 percent.
  const int32_t percentages[5] = {0x553F, 0x10000, 0x553F, 0x10000, 0x10000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ctx.textPercentages[i], percentages[i]) << i;
  EXPECT_EQ(ctx.textPrefFlag, 0);
  // 0xC0000 is 12.0 and 0x8000 is 0.5 in fixed point.
  EXPECT_EQ(ctx.pref1375Lengths[0], 0xC0000);
  EXPECT_EQ(ctx.pref1375Lengths[1], 0x8000);
  EXPECT_EQ(ctx.pref1343Flag, 1);
  EXPECT_EQ(ctx.textScale.opacity, 65536.0);
  EXPECT_EQ(ctx.textScale.blendFlag, 0);
  EXPECT_EQ(ctx.textScale.frameScale, 65536.0);
}

// n zero bytes, used to pad the data up to the offsets the reader takes values from.
FixtureData Bytes(size_t n) { return FixtureData().Bytes(std::vector<uint8_t>(n, 0)); }

TEST_F(ReadDriverTest, PreferencesAreReadInEitherByteOrder) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    DocumentFixture doc = SoundDocument(5, order);
    FixtureObject& ws = doc.Workspace();
    // The horizontal unit 4614 maps to 7 and the vertical unit 4609 maps to 4.
    ws.Attr(4610, FixtureData().I32(4614).I32(4609));
    // Facing pages is the int32 at offset 38. After an int16, pref1331Flag is the int32 at offset
    // 44.
    ws.Attr(1331, Bytes(38).I32(2).I16(0).I32(-5).Append(Bytes(20)));
    // Two doubles from offset 2, each times 65536: 12.5 gives 819200 and -0.25 gives -16384.
    ws.Attr(1375, Bytes(2).F64(12.5).F64(-0.25).Append(Bytes(8)));
    FixtureData text;
    // Five percentages as doubles, then 84 bytes, then the int16 flag at offset 124. The reader
    // stores them in another order: the fourth double lands first and the first double lands last.
    text.F64(70).F64(58.3).F64(60).F64(33.3).F64(-25).Append(Bytes(84)).I16(1).Append(Bytes(20));
    ws.Attr(640, text);
    ConversionContext& ctx = ReadModel(doc.Bytes());
    EXPECT_EQ(ctx.measureUnits.horizontal, 7);
    EXPECT_EQ(ctx.measureUnits.vertical, 4);
    EXPECT_EQ(ctx.facingPages, 1);
    EXPECT_EQ(ctx.pref1331Flag, -5);
    EXPECT_EQ(ctx.pref1375Lengths[0], 819200);
    EXPECT_EQ(ctx.pref1375Lengths[1], -16384);
    // superscript position, superscript size, subscript position, subscript size, small caps
    EXPECT_EQ(ctx.textPercentages[0], int32_t(33.3 / 100 * 65536));
    EXPECT_EQ(ctx.textPercentages[1], int32_t(58.3 / 100 * 65536));
    // -25 percent becomes -0.25 x 65536 = -16384.
    EXPECT_EQ(ctx.textPercentages[2], -16384);
    EXPECT_EQ(ctx.textPercentages[3], int32_t(60.0 / 100 * 65536));
    EXPECT_EQ(ctx.textPercentages[4], int32_t(70.0 / 100 * 65536));
    EXPECT_EQ(ctx.textPrefFlag, 1);
  }
}

TEST_F(ReadDriverTest, FacingPagesOnlyForValueTwo) {
  DocumentFixture doc = SoundDocument();
  // Any value other than 2 at offset 38, here 1, leaves facing pages off.
  doc.Workspace().Attr(1331, Bytes(38).I32(1).Append(Bytes(30)));
  EXPECT_EQ(ReadModel(doc.Bytes()).facingPages, 0);
}

TEST_F(ReadDriverTest, OutOfRangePreferenceValuesAreClamped) {
  DocumentFixture doc = SoundDocument();
  // A length beyond the int32 range clamps to 0x7FFFFFFF, and a NaN gives 0.
  doc.Workspace().Attr(1375, Bytes(2).F64(1e300).F64(std::nan("")));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.pref1375Lengths[0], 0x7FFFFFFF);
  EXPECT_EQ(ctx.pref1375Lengths[1], 0);
}

TEST_F(ReadDriverTest, ShortPreferenceDataReadsAsZero) {
  DocumentFixture doc = SoundDocument();
  // Each attribute ends before its value's offset. 1331 has 10 bytes, short of offset 38. 640 has
  // 4 bytes, short of any double. 4610 has one unit, 4611, which maps to 0.
  doc.Workspace().Attr(1331, Bytes(10)).Attr(640, Bytes(4)).Attr(4610, FixtureData().I32(4611));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.facingPages, 0);
  EXPECT_EQ(ctx.textPercentages[0], 0);
  EXPECT_EQ(ctx.measureUnits.horizontal, 0);
  EXPECT_EQ(ctx.measureUnits.vertical, 0);  // the missing second unit reads as 0: the default
}

}  // namespace
}  // namespace vorn::test
