// The text attribute decoder on the workspace's list (the document's default block), in both
// container formats and both data orders: every conversion, the ids with rules of their own,
// the unset marker and damaged lists.
#include <climits>
#include <string>
#include <utility>

#include "Common/ReadInDesign/TextAttrs.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

struct Layout {
  FixtureFormat format;
  ByteOrder order;
  int32_t major;
};

// Each test builds a fresh document in the container format, data order and major given by the
// parameter, reads it, and inspects the default text attribute block that the read leaves in the
// conversion context.
class TextAttrDecodeTest : public ReadDriverTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // The default block of a document whose workspace list holds the values.
  const TextAttrBlock& Decode(const std::vector<AttrValue>& values) {
    // The languages 64 and 70 are registered so that a 6941 value can be matched against a
    // language key; the table case expects key 70 to come out as 1.
    StyleDocument doc(GetParam().major, GetParam().order, GetParam().format);
    doc.SetLanguages({{64, "German"}, {70, "French"}});
    doc.SetDefaults(values);
    ctx_ = &ReadModel(doc.Bytes());
    return ctx_->defaultTextAttrs;
  }
  // The same with the workspace list given in its file form.
  const TextAttrBlock& DecodeList(const FixtureData& list) {
    StyleDocument doc(GetParam().major, GetParam().order, GetParam().format);
    // Attribute 575 receives the raw bytes of the list rather than values encoded by SetDefaults,
    // so a test can write group sizes and entry sizes that disagree with the data.
    doc.Workspace().Attr(575, list);
    ctx_ = &ReadModel(doc.Bytes());
    return ctx_->defaultTextAttrs;
  }

  // Kept so that tests can read problems.damaged after Decode or DecodeList; it always points to
  // the context of the most recent read.
  ConversionContext* ctx_ = nullptr;
};

// One member of one decoded value: what the file holds and the number the block must keep.
struct NumberCase {
  AttrValue value;
  // A pointer to a member lets one table of cases check a different field of the block for each
  // row through block.*member.
  int32_t TextAttrBlock::*member;
  int32_t expected;
  const char* what;
};

// The expected numbers are 16.16 fixed point. For example, 12 pt gives 12 × 65536 = 786432; a
// tracking of 0.5 em is 100 units of 1/200 em, so 100 × 65536 = 6553600; a 50 % tint gives 0.5 ×
// 65536 = 32768; and the fraction -1 is read as -0.01, giving -655.36, which is truncated to -655.
TEST_P(TextAttrDecodeTest, EveryConversionGivesTheNumberTheBuilderExpects) {
  const NumberCase cases[] = {
      {DoubleValue(6915, 12.0), &TextAttrBlock::fontSize, 786432, "length: 12 pt"},
      {DoubleValue(6928, -2.5), &TextAttrBlock::baselineShift, -163840, "length, negative"},
      {DoubleValue(6939, -1), &TextAttrBlock::leading, 0, "automatic leading is 0"},
      {DoubleValue(6983, 14.4), &TextAttrBlock::attr6983, 943718, "length or zero, truncated"},
      {DoubleValue(6923, 0.5), &TextAttrBlock::tracking, 6553600, "1/200 em: half an em"},
      {DoubleValue(6931, 100000000), &TextAttrBlock::kerning, 0, "the metrics marker"},
      {DoubleValue(6977, -1), &TextAttrBlock::strokeTint, 65536, "percent: -1 is 100 %"},
      {DoubleValue(6922, 1.825), &TextAttrBlock::strokeWeight, 119603, "the stroke weight is a length"},
      {DoubleValue(6978, 50), &TextAttrBlock::fillTint, 32768, "percent: 50"},
      {DoubleValue(6981, -1), &TextAttrBlock::attr6981, -655, "fraction: no test for -1"},
      {Int16Value(6968, 0), &TextAttrBlock::keepAllLines, 2, "zero becomes two"},
      {Int16Value(6969, 3), &TextAttrBlock::keepWithNext, 3, "a count of lines"},
      {Int16Value(6970, 4), &TextAttrBlock::keepFirstLines, 4, "a count of lines"},
      {Int16Value(6971, 5), &TextAttrBlock::keepLastLines, 5, "a count of lines"},
      {Int16Value(6976, 1), &TextAttrBlock::keepLinesTogether, 1, "a flag"},
      {Int32Value(6913, 11), &TextAttrBlock::fillColor, 11, "a colour uid"},
      {Int16Value(6916, -1), &TextAttrBlock::attr6916, -1, "int16 0xFFFF is -1"},
      {ByteValue(6954, 0xFF), &TextAttrBlock::underline, 255, "a byte is unsigned"},
      {DoubleValue(6955, 258.9), &TextAttrBlock::fontFamily, 258, "truncated toward zero"},
      {DoubleValue(6918, 1.2), &TextAttrBlock::horizontalScale, 78643, "scale fraction"},
      {DoubleValue(6933, 1e300), &TextAttrBlock::verticalScale, INT_MAX - 1,
       "saturates below the unset marker"},
      {Int16Value(6921, 3), &TextAttrBlock::specialChar, 0x49540000, "reference position"},
      {Int32Value(107531, 107640), &TextAttrBlock::numberFormat, 3, "third number format"},
      {Int32Value(6941, 70), &TextAttrBlock::language, 1, "French by the language key"},
  };
  // All values go into one list, so a single decode must fill every member without one value's
  // conversion disturbing another's member.
  std::vector<AttrValue> values;
  for (const NumberCase& c : cases) values.push_back(c.value);
  const TextAttrBlock& block = Decode(values);
  for (const NumberCase& c : cases) EXPECT_EQ(block.*c.member, c.expected) << c.what;
  EXPECT_FALSE(ctx_->problems.damaged);
}

TEST_P(TextAttrDecodeTest, NegativeTrackingRoundsHalfAwayFromZero) {
  // Rounding works in units: 0.00001 em × 200 × 65536 = 131.072, which becomes 131, and -0.0000382
  // gives -500.69, which rounds away from zero to -501.
  EXPECT_EQ(Decode({DoubleValue(6923, -0.5)}).tracking, -6553600);
  EXPECT_EQ(Decode({DoubleValue(6923, 0.00001)}).tracking, 131);      // 131.072
  EXPECT_EQ(Decode({DoubleValue(6923, -0.0000382)}).tracking, -501);  // -500.69
}

TEST_P(TextAttrDecodeTest, SpecialCharactersAndListKindsMapTheirCodes) {
  const struct {
    int32_t id;
    int16_t v;
    int32_t code;
  } cases[] = {{6921, 1, 5}, {6921, 2, 7},  {6921, 0, 0}, {6921, 9, 0},
               {7018, 0, 0}, {7018, 1, 11}, {7018, 5, 12}};
  // Both 6921 and 7018 write into specialChar. Codes outside their tables, such as 9 for 6921 or 0
  // for either, give 0.
  for (const auto& c : cases) {
    EXPECT_EQ(Decode({Int16Value(c.id, c.v)}).specialChar, c.code) << c.id << " " << c.v;
  }
}

TEST_P(TextAttrDecodeTest, AlignmentSetsBothMembersAnd7038OnlyTheSecond) {
  const TextAttrBlock& both = Decode({Int16Value(6917, 2)});
  EXPECT_EQ(both.attr6917, 2);
  EXPECT_EQ(both.alignment, 2);
  // 7038 is placed after 6917, so it overrides alignment alone while attr6917 keeps the 6917
  // value.
  const TextAttrBlock& second = Decode({Int16Value(6917, 2), Int16Value(7038, 1)});
  EXPECT_EQ(second.attr6917, 2);
  EXPECT_EQ(second.alignment, 1) << "the alignment is the member 7038 sets";
}

// Every real document's default list holds 0 for 6969 (keep with next: no line); read as 2 it
// would be told apart from a count of 2 no more.
TEST_P(TextAttrDecodeTest, ZeroForKeepingWithTheNextParagraphStaysZero) {
  // 6968 is set to 1 so that keepAllLines can be compared with the table case, where a zero 6968
  // becomes 2; 6969 has no such rule.
  const TextAttrBlock& b = Decode({Int16Value(6969, 0), Int16Value(6968, 1)});
  EXPECT_EQ(b.keepWithNext, 0) << "no line of the next paragraph kept with this one";
  EXPECT_EQ(b.keepAllLines, 1);
}

TEST_P(TextAttrDecodeTest, ValuesFollowedByEightBytesAreSteppedOverWhole) {
  // A 6915 group of two values, each followed by 8 bytes that would read as an int16 value of 99
  // when taken as the next entry; the last value decides.
  const FixtureData trailer = FixtureData().I32(7087).I16(2).I16(99);
  // The body holds an entry count of 2, then two entries, each made of id 7087, size 8, a double
  // and an 8-byte trailer. The body is 2 + 2 × (14 + 8) = 46 bytes. Each entry must be stepped
  // over together with its trailer, or the trailer would be read as a 7087 entry holding 99.
  const FixtureData body =
      FixtureData().I16(2).I32(7087).I16(8).F64(12.0).Append(trailer).I32(7087).I16(8).F64(30.0).Append(
          trailer);
  // The group count is 2: the hand-built 6915 group, then a 6918 group encoded by the fixture. The
  // 6918 group tests that the walk lands on the right offset after the trailers.
  const FixtureData list = FixtureData()
                               .I16(2)
                               .I32(6915)
                               .I16(int16_t(body.size()))
                               .Append(body)
                               .Append(TextAttrGroups({DoubleValue(6918, 1.2)}));
  const TextAttrBlock& block = DecodeList(list);
  EXPECT_EQ(block.fontSize, 30 * 65536);
  EXPECT_EQ(block.horizontalScale, 78643) << "the group after it is still found";
  EXPECT_FALSE(ctx_->problems.damaged);
}

TEST_P(TextAttrDecodeTest, ListLevelDependsOnTheListType) {
  // Without a 107521 list type the level is forced to 1. With type 2 the 107544 value is kept as
  // it is, and with type 1 the level again reads 1.
  EXPECT_EQ(Decode({Int32Value(107544, 4)}).listLevel, 1) << "no list type: level 1 whatever the value";
  const TextAttrBlock& typed = Decode({Int32Value(107521, 2), Int32Value(107544, 4)});
  EXPECT_EQ(typed.listType, 2);
  EXPECT_EQ(typed.listLevel, 4);
  EXPECT_EQ(Decode({Int32Value(107521, 1)}).listLevel, 1);
  EXPECT_EQ(Decode({Int32Value(107531, 107700)}).numberFormat, 0) << "a format the list lacks";
}

// The font style value is the face name followed by a flag byte. Only a nonzero flag adds three
// int16 values; the test expects the first and the third in fontStyleNumbers, and the middle zero
// is not kept.
FixtureData FontStyleValue(StyleDocument& doc, const std::string& face, uint8_t flag, int16_t a, int16_t b) {
  FixtureData d = doc.Name(face);
  d.U8(flag);
  if (flag != 0) d.I16(a).I16(0).I16(b);
  return d;
}

TEST_P(TextAttrDecodeTest, FontStyleKeepsTheFaceNameAndTheNumbersWhenFlagged) {
  // A separate document is used only to encode names in the same format and data order as the
  // document under test.
  StyleDocument names(GetParam().major, GetParam().order, GetParam().format);
  const TextAttrBlock& flagged =
      Decode({RecordValue(6914, 6914, FontStyleValue(names, "Bold Italic", 1, 3, -2))});
  EXPECT_STREQ(flagged.fontStyleName.text, "Bold Italic");
  EXPECT_EQ(flagged.fontStyleNumbers[0], 3);
  EXPECT_EQ(flagged.fontStyleNumbers[1], -2);
  EXPECT_EQ(flagged.fontStyleBits, -1);
  const TextAttrBlock& plain = Decode({RecordValue(6914, 6914, FontStyleValue(names, "Regular", 0, 0, 0))});
  EXPECT_STREQ(plain.fontStyleName.text, "Regular");
  EXPECT_EQ(plain.fontStyleNumbers[0], 0);
  EXPECT_EQ(plain.fontStyleBits, -1);
}

// One tab: position, type, alignment character (type 3), leader count and leaders.
void AddTab(FixtureData& d, double position, int16_t type, int16_t align, int leaders) {
  // The alignment character is written only for type 3, so the decoder must read a different tab
  // length depending on the type.
  d.F64(position).I16(type);
  if (type == 3) d.I16(align);
  d.I16(int16_t(leaders));
  for (int i = 0; i < leaders; ++i) d.I16(int16_t('a' + i));
}

TEST_P(TextAttrDecodeTest, TabsKeepAHundredAndEightLeadersEach) {
  FixtureData many;
  many.I16(120);
  // 120 tabs are written but only 100 are kept. The last tab kept sits at 99 × 10 = 990 pt, which
  // is 990 × 65536.
  for (int i = 0; i < 120; ++i) AddTab(many, 10.0 * i, 0, 0, 0);
  const TextAttrBlock& hundred = Decode({RecordValue(6953, 6922, many)});
  EXPECT_EQ(hundred.tabCount, 100);
  EXPECT_EQ(hundred.tabs[99].position, 990.0 * 65536);

  FixtureData leaders;
  leaders.I16(3);
  AddTab(leaders, 36, 1, 0, 10);
  AddTab(leaders, 72.5, 3, '.', 1);
  AddTab(leaders, 100, 2, 0, 0);
  // The 6916 value after the tab record checks that the walk resumes right after a record whose
  // tabs vary in length.
  const TextAttrBlock& block = Decode({RecordValue(6953, 6922, leaders), Int16Value(6916, 4)});
  ASSERT_EQ(block.tabCount, 3);
  EXPECT_EQ(block.tabs[0].leaderCount, 10);
  // The leaders are written as 'a' + i, so index 7 is 'h'.
  EXPECT_EQ(block.tabs[0].leaders[7], 'h');
  EXPECT_EQ(block.tabs[1].position, 72.5 * 65536) << "the tab after ten leaders is read right";
  EXPECT_EQ(block.tabs[1].type, 3);
  EXPECT_EQ(block.tabs[1].alignChar, '.');
  EXPECT_EQ(block.tabs[1].leaders[0], 'a');
  EXPECT_EQ(block.tabs[2].alignChar, 0);
  EXPECT_EQ(block.attr6916, 4) << "the next group follows the tab value";
}

TEST_P(TextAttrDecodeTest, ATabListCutShortKeepsOnlyTheWholeTabs) {
  FixtureData d;
  // The count says 5, but only two whole tabs and the position of a third follow, so the decoder
  // stops at the data and reports 2.
  d.I16(5);
  AddTab(d, 10, 0, 0, 2);
  AddTab(d, 20, 0, 0, 0);
  d.F64(30);  // the third tab ends after its position
  EXPECT_EQ(Decode({RecordValue(6953, 6922, d)}).tabCount, 2);
}

TEST_P(TextAttrDecodeTest, PointsGlyphsAndBulletsReadTheirOwnLayouts) {
  FixtureData glyph;
  // The glyph layout is an int16 length, that many bytes, then an int32 glyph. The bullet layout
  // is an int32 kind followed by an int32 character.
  glyph.I16(3).U8('a').U8('b').U8('c').I32(1234);
  FixtureData bullet;
  bullet.I32(2).I32(0x2022);
  const TextAttrBlock& block = Decode({PointValue(6985, 1.5, -2.25), RecordValue(7006, 6950, glyph),
                                       RecordValue(107526, 107571, bullet), DoubleValue(6986, 7)});
  EXPECT_EQ(block.point6985[0], 1.5);
  EXPECT_EQ(block.point6985[1], -2.25);
  // 6986 is given as a double, not a point, so point6986 keeps its zero.
  EXPECT_EQ(block.point6986[0], 0) << "a number is not a point";
  EXPECT_EQ(block.glyph, 1234);
  EXPECT_EQ(block.bulletKind, 2);
  EXPECT_EQ(block.bulletCharacter, 0x2022);
}

TEST_P(TextAttrDecodeTest, CountedStringsFillTheTextMembers) {
  StyleDocument names(GetParam().major, GetParam().order, GetParam().format);
  const TextAttrBlock& block =
      Decode({RecordValue(107555, 107707, names.Name("^#.^t")),
              RecordValue(107540, 6914, names.Name("Light")), RecordValue(107556, 107708, names.Name("*"))});
  EXPECT_EQ(Narrow(block.numberFormatText), "^#.^t");
  EXPECT_EQ(Narrow(block.bulletFontStyle), "Light");
  EXPECT_EQ(Narrow(block.bulletText), "*");
}

// A lead-in value: uid, style, a counted text whose one-byte run header counts the codes and
// the digits.
FixtureData LeadIn(int32_t style, const std::string& digits) {
  // For the digits "12" this writes the uid 1, the style, a length of 6 and a header of 0x4006,
  // then the text "(^n)12". The decoder takes '(' and 'n' as the codes and the trailing digits as
  // the count.
  FixtureData d;
  d.I32(1).I32(style).I32(int32_t(4 + digits.size()));
  d.I16(int16_t(0x4000 | int16_t(4 + digits.size())));
  d.Text("(^n)").Text(digits);
  return d;
}

TEST_P(TextAttrDecodeTest, LeadInRecordsGiveStyleCodesAndCount) {
  const TextAttrBlock& block = Decode({RecordValue(7029, 7096, LeadIn(541, "12"))});
  EXPECT_EQ(block.leadIn.characterStyle, 541);
  EXPECT_EQ(block.leadIn.firstCode, '(');
  EXPECT_EQ(block.leadIn.secondCode, 'n');
  EXPECT_EQ(block.leadIn.count, 12);
  // 251 nines overflow any int32, and the count saturates at INT_MAX instead of wrapping.
  EXPECT_EQ(Decode({RecordValue(7029, 7096, LeadIn(541, std::string(251, '9')))}).leadIn.count, INT_MAX)
      << "251 digits saturate";
}

TEST_P(TextAttrDecodeTest, ValuesThatAreNoLeadInRecordOnlyClearTheStyle) {
  // With no digits the record is 4 + 4 + 4 + 2 + 4 = 18 bytes. The decoder treats that as no
  // lead-in record and only clears the character style.
  const TextAttrBlock& realFileForm =
      Decode({RecordValue(7029, 7096, LeadIn(541, "")), DoubleValue(6915, 9)});
  EXPECT_EQ(realFileForm.leadIn.characterStyle, 0) << "18 bytes are too short";
  EXPECT_EQ(Decode({RecordValue(7029, 7000, LeadIn(541, "12"))}).leadIn.characterStyle, 0)
      << "wrong value id";
  EXPECT_EQ(Decode({Int32Value(7029, 0)}).leadIn.count, 0);
}

TEST_P(TextAttrDecodeTest, IgnoredIdsAndValuesWithoutANumberChangeNothing) {
  // The 12-byte record under 6915 has no number the decoder can read, so fontSize stays 0. The
  // 6950 value that follows shows that the walk went on.
  const TextAttrBlock& block =
      Decode({DoubleValue(6927, 5), DoubleValue(7040, 5), DoubleValue(107522, 5),
              RecordValue(6915, 6952, FixtureData().I32(1).I32(2).I32(3)), DoubleValue(6950, 3)});
  EXPECT_EQ(block.fontSize, 0) << "a 12-byte value holds no number";
  EXPECT_EQ(block.spaceBefore, 3 * 65536);
}

TEST_P(TextAttrDecodeTest, TheLastValueOfAGroupDecides) {
  FixtureData list;
  // One group of id 6915 whose size is 2 + 2 × 14 = 30 bytes: an entry count, then two 14-byte
  // entries (id, size, double). The second entry, 11, wins.
  list.I16(1).I32(6915).I16(2 + 2 * 14).I16(2);
  list.I32(6952).I16(8).F64(10).I32(6952).I16(8).F64(11);
  StyleDocument doc(GetParam().major, GetParam().order, GetParam().format);
  doc.Workspace().Attr(575, list);
  EXPECT_EQ(ReadModel(doc.Bytes()).defaultTextAttrs.fontSize, 11 * 65536);
}

TEST_P(TextAttrDecodeTest, AGroupRunningPastTheListStopsTheWalkAndMarksDamage) {
  FixtureData list;
  list.I16(3).Append(TextAttrGroups({DoubleValue(6915, 10), DoubleValue(6950, 2)}));
  // The third group claims 400 bytes while only 2 bytes follow. The walk stops there and marks
  // damage, but keeps what the first two groups set.
  list.I32(6951).I16(400).I16(1);  // a third group larger than what follows
  StyleDocument doc(GetParam().major, GetParam().order, GetParam().format);
  doc.Workspace().Attr(575, list);
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.defaultTextAttrs.fontSize, 10 * 65536);
  EXPECT_TRUE(ctx.problems.damaged);
}

TEST_P(TextAttrDecodeTest, AnEntryLargerThanItsGroupIsSkipped) {
  FixtureData list;
  // The 6915 group is 16 bytes long, yet its one entry claims 200. That entry is dropped, and the
  // walk then moves to the end of the group, where the 6950 group still sets spaceBefore to 2 ×
  // 65536.
  list.I16(2).I32(6915).I16(8 + 8).I16(1).I32(6952).I16(200).F64(10);
  list.I32(6950).I16(16).I16(1).I32(7080).I16(8).F64(2);
  StyleDocument doc(GetParam().major, GetParam().order, GetParam().format);
  doc.Workspace().Attr(575, list);
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.defaultTextAttrs.fontSize, 0);
  EXPECT_EQ(ctx.defaultTextAttrs.spaceBefore, 2 * 65536) << "the next group is still read";
  EXPECT_TRUE(ctx.problems.damaged);
}

TEST_P(TextAttrDecodeTest, ResettingMarksTheOpenMembersAndKeepsTheStrokeColour) {
  // The block is copied, so the reset works on a local block and not on the context's block.
  // strokeTint enters as 30 %, which is 0.3 × 65536 = 19660.8, truncated to 19660, and the reset
  // keeps that value.
  TextAttrBlock block = Decode({Int32Value(6930, 14), DoubleValue(6977, 30), DoubleValue(6915, 12),
                                DoubleValue(6934, 5), Int32Value(6941, 64)});
  ResetTextAttrBlock(ctx_, &block);
  EXPECT_EQ(block.strokeColor, 14);
  EXPECT_EQ(block.strokeTint, 19660);
  for (int32_t id : {6913, 6915, 6918, 6920, 6923, 6928, 6929, 6931, 6933, 6939, 6948, 6954, 6955,
                     6956, 6972, 6973, 6978, 6980, 7020, 7021, 7022, 7023, 7034, 7052, 7114}) {
    EXPECT_EQ(block.*(FindTextAttrMember(id)->member), kAttrUnset) << id;
  }
  EXPECT_EQ(block.language, kAttrUnset);
  EXPECT_EQ(block.fontStyleBits, kAttrUnset);
  EXPECT_EQ(block.leftIndent, 0) << "members a style cannot leave open are zero";
  EXPECT_EQ(block.tabCount, 0);
}

TEST(TypedAttrValueTypeName, NamesTheFiveValueTypesAndNothingElse) {
  // Only the sizes 1, 2, 4, 8 and 16 have names. Any other code, including 0 and negative codes,
  // gives "N/A".
  const std::pair<int16_t, const char*> cases[] = {{1, "uint8"},  {2, "uint16"},     {4, "int32"},
                                                   {8, "double"}, {16, "t_IDPoint"}, {0, "N/A"},
                                                   {3, "N/A"},    {32, "N/A"},       {-1, "N/A"}};
  for (const auto& [type, name] : cases) EXPECT_STREQ(TypedAttrValueTypeName(type), name) << type;
}

// The four layouts cover the paged format in both data orders, with majors 5 and 4, and the old
// format in both data orders, with major 3.
INSTANTIATE_TEST_SUITE_P(Layouts, TextAttrDecodeTest,
                         ::testing::Values(Layout{FixtureFormat::kPaged, ByteOrder::kLittle, 5},
                                           Layout{FixtureFormat::kPaged, ByteOrder::kBig, 4},
                                           Layout{FixtureFormat::kOld, ByteOrder::kBig, 3},
                                           Layout{FixtureFormat::kOld, ByteOrder::kLittle, 3}));

TEST(TextAttrTableTest, TheTableIsOrderedAndEveryRowNamesItsMember) {
  const auto rows = TextAttrMembers();
  // The strict comparison also rules out duplicate ids, which a search by id over ordered rows
  // depends on.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].id, rows[i].id);
  for (const TextAttrMember& row : rows) {
    EXPECT_EQ(FindTextAttrMember(row.id), &row);
    // A row has no member exactly when its conversion is kSpecial, since a special conversion
    // writes its fields by its own rules.
    EXPECT_EQ(row.member == nullptr, row.conversion == TextAttrConversion::kSpecial) << row.id;
  }
  for (int32_t ignored :
       {6927, 6937, 6940,   6942,   7012,   7017,   7024,   7027,   7028,   7030,   7039,   7051,
        7053, 7113, 107522, 107525, 107528, 107530, 107532, 107538, 107541, 107542, 107546, 107548}) {
    // An ignored id has no row at all, so its values change nothing in the block.
    EXPECT_EQ(FindTextAttrMember(ignored), nullptr) << ignored;
  }
}

}  // namespace
}  // namespace vorn::test
