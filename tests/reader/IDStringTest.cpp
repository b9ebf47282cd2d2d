// Counted strings: the four header forms, the wide form, run kinds and the collection limit.
#include <gtest/gtest.h>

#include <string>

#include "Common/ReadInDesign/IDString.h"
#include "reader/ReaderTestUtil.h"

namespace vorn::test {
namespace {

// A document shell of a version and data order, for decoding strings out of bytes.
struct StringDoc {
  // Only the fields ReadIDString consults in these tests are set: version, data order and host
  // language.
  DocFile doc;
  StringDoc(int32_t version, ByteOrder order, int32_t language = 0) {
    // The version selects among the header forms; for example, version 3 takes case D and case B
    // needs version 5.
    doc.documentVersion[0] = version;
    // Data order 1 is little-endian and 2 is big-endian, the same mapping the header tests check.
    doc.dataByteOrder = order == ByteOrder::kLittle ? 1 : 2;
    doc.hostLanguageCode = language;
  }
};

// Collects both outputs of one decode: the narrow DocString, the 16-bit units, the cursor position
// where decoding stopped, and the returned status.
struct Decoded {
  DocString narrow;
  std::u16string units;
  size_t end = 0;
  int32_t status = 0;
};

// Encodes the fixture in the document's data order and decodes it through a cursor. The end
// position lets tests check how many bytes the string consumed.
Decoded Decode(const StringDoc& s, const FixtureData& data) {
  const auto bytes = data.Encode(DataOrder(s.doc));
  ByteCursor c = DataCursor(s.doc, bytes);
  Decoded d;
  TextRec rec{};
  d.status = ReadIDString(s.doc, &d.narrow, &c, &rec);
  // Only rec.count units are valid; the buffer beyond them is not part of the string.
  d.units.assign(rec.units, rec.units + rec.count);
  d.end = c.pos();
  return d;
}

// Appends each 16-bit unit through I16, so the units follow the data order like the header fields.
FixtureData Units(FixtureData d, std::u16string_view text) {
  for (char16_t u : text) d.I16(int16_t(u));
  return d;
}

// Appends one byte per character, the layout of one-byte runs.
FixtureData Bytes(FixtureData d, std::string_view text) { return d.Text(text); }

// Holds the expected header1/header2 values, the decoded text, and the byte offset where the
// cursor must end.
struct HeaderCase {
  const char* name;
  int32_t version;
  FixtureData data;
  int16_t header1, header2;
  std::u16string text;
  size_t end;
};

class CountedStringForm : public ::testing::TestWithParam<HeaderCase> {};

// Every case runs in both data orders. The narrow text is compared with a unit-by-unit narrowing
// of the expected text, which matches only because all these cases are ASCII.
TEST_P(CountedStringForm, DecodesInBothDataOrders) {
  const HeaderCase& c = GetParam();
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    StringDoc s(c.version, order);
    const Decoded d = Decode(s, c.data);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.units, c.text);
    EXPECT_EQ(d.narrow.header1, c.header1);
    EXPECT_EQ(d.narrow.header2, c.header2);
    EXPECT_EQ(d.end, c.end);
    EXPECT_EQ(std::string(d.narrow.text), std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(d.narrow.length, int16_t(c.text.size()));
  }
}

// End offsets traced: A is 2+2+2 header bytes plus 3 characters, so 9. B is 1+2+1+1+4 plus 2×2, so
// 13. CRuns is 6+2×2, so 10. COneRun is 2+12, so 14. D is 2+1+2+2+4, so 11. DLargeW0 is 2+1+2+2+2,
// so 9. Wide is 2+2+4+3×2, so 14.
INSTANTIATE_TEST_SUITE_P(
    Forms, CountedStringForm,
    ::testing::Values(
        // case A: version 4, W(0) = 0, count at 2, runs from 4
        HeaderCase{"A", 4, Bytes(FixtureData().I16(0).I16(3).I16(ByteRunHeader(3)), "abc"), 0, 0, u"abc", 9},
        // case B: version 5, bit 15 of W(1): header B(0), count W(1) (wide), characters from 5
        HeaderCase{"B", 5, Units(FixtureData().U8(7).I16(int16_t(0x8000)).U8(0).U8(0).I32(2), u"hi"), 7, 0,
                   u"hi", 13},
        // case C with W(2) = 0: count W(0), runs from 4
        HeaderCase{"CRuns", 4, Units(FixtureData().I16(2).I16(0).I16(WideRunHeader(2)), u"xy"), 2, 0, u"xy",
                   10},
        // case C with W(2) != 0: twelve one-byte characters from offset 2
        HeaderCase{"COneRun", 4, Bytes(FixtureData().I16(12), "twelve chars"), 12, 0, u"twelve chars", 14},
        // case D: version 3 with W(0) = 5: header W(0), B(2); count W(3); runs from 5
        HeaderCase{"D", 3, Bytes(FixtureData().I16(5).U8(9).I16(4).I16(ByteRunHeader(4)), "name"), 5, 9,
                   u"name", 11},
        // version 4 but W(0) >= 256 is case D as well
        HeaderCase{"DLargeW0", 4, Bytes(FixtureData().I16(300).U8(1).I16(2).I16(ByteRunHeader(2)), "ok"), 300,
                   1, u"ok", 9},
        // wide form in case A: count with bit 15, the int32 after it holds the number
        HeaderCase{"Wide", 5, Units(FixtureData().I16(0).I16(int16_t(0x8000)).I32(0x00010003), u"wet"), 0, 0,
                   u"wet", 14}),
    [](const auto& param) { return std::string(param.param.name); });

// With host language 0, the wide units are converted to narrow text through the default encoding,
// so each é becomes one byte.
TEST(CountedString, WideFormNarrowTextGoesThroughTheDefaultEncoding) {
  StringDoc s(5, ByteOrder::kLittle);
  const Decoded d = Decode(s, Units(FixtureData().I16(0).I16(int16_t(0x8000)).I32(3), u"\u00e9t\u00e9"));
  EXPECT_EQ(d.units, u"\u00e9t\u00e9");
  EXPECT_STREQ(d.narrow.text, "\x8Et\x8E");  // Mac Roman
}

// The count of 7 is met by a one-byte run of 2, a 16-bit run of 2 and a rest run. The rest run's
// header itself takes one count, which leaves 2 more units.
TEST(CountedString, RunsOfEveryKindInOneString) {
  StringDoc s(5, ByteOrder::kBig);
  FixtureData data;
  data.I16(0).I16(7).I16(ByteRunHeader(2)).Text("ab").I16(WideRunHeader(2)).I16(0x4E2D).I16('c');
  data.I16(0).I16('d').I16('e');  // high byte 0: the rest (7 - 4 - 1 = 2) as 16-bit characters
  const Decoded d = Decode(s, data);
  EXPECT_EQ(d.units, u"ab\u4E2Dcde");
  // The cursor must stop exactly at the data end, past the rest run's header and its units.
  EXPECT_EQ(d.end, data.size());
}

// A rest run as the first header in a string of 6 reads 6 − 0 − 1 = 5 units; end = 2+2+2+5×2 = 16.
TEST(CountedString, RestRunInAStringOfSixReadsFiveCharacters) {
  StringDoc s(5, ByteOrder::kLittle);
  const Decoded d = Decode(s, Units(FixtureData().I16(0).I16(6).I16(0), u"12345"));
  EXPECT_EQ(d.units, u"12345");
  EXPECT_EQ(d.end, 16u);
}

// Bits 15 and 14 choose the run kind and the low bits give the length at any size: 0x4182 is a
// one-byte run of 386 and 0x8101 a 16-bit run of 257, so the wide string ends at 6 + 2×257.
TEST(CountedString, RunKindComesFromBits15And14AtAnyLength) {
  // one-byte run of 386 (0x4182, as real story text has) and 16-bit run of 257 (0x8101)
  StringDoc s(5, ByteOrder::kLittle);
  const std::string bytes(386, 'q');
  Decoded d = Decode(s, FixtureData().I16(0).I16(386).I16(int16_t(0x4182)).Text(bytes));
  EXPECT_EQ(d.units, std::u16string(386, u'q'));
  const std::u16string wide(257, u'\u00c4');
  d = Decode(s, Units(FixtureData().I16(0).I16(257).I16(int16_t(0x8101)), wide));
  EXPECT_EQ(d.units, wide);
  EXPECT_EQ(d.end, 6u + 2 * 257);
  EXPECT_EQ(DecodeRunHeader(0x8101).kind, RunKind::kWide);
  EXPECT_EQ(DecodeRunHeader(0x8101).length, 257);
  EXPECT_EQ(DecodeRunHeader(0x4182).kind, RunKind::kBytes);
  EXPECT_EQ(DecodeRunHeader(0x0105).kind, RunKind::kBytes);  // other high bytes: one-byte
  EXPECT_EQ(DecodeRunHeader(0x0005).kind, RunKind::kRest);
}

// Two 16-bit runs of 300 make a 600-unit string. Only 513 units are collected, but the cursor
// still has to move past all 600, or whatever follows the string would be misread.
TEST(CountedString, SixHundredCharactersCollect513UnitsAndMoveThePastAll) {
  StringDoc s(5, ByteOrder::kBig);
  const std::u16string text(600, u'w');
  FixtureData data;
  data.I16(0).I16(600).I16(WideRunHeader(300));
  data = Units(data, text.substr(0, 300));
  data.I16(WideRunHeader(300));
  data = Units(data, text.substr(300));
  const Decoded d = Decode(s, data);
  EXPECT_EQ(d.units.size(), 513u);
  EXPECT_EQ(d.end, data.size());
  EXPECT_EQ(d.narrow.length, kDocStringTextMax);  // narrow text cut to 511 bytes
}

// The same two units give different narrow text for host language 2 and 14: the first keeps both
// characters, the second keeps only "A".
TEST(CountedString, NarrowTextDependsOnTheHostLanguage) {
  const FixtureData data = Units(FixtureData().I16(0).I16(2).I16(WideRunHeader(2)), u"Ab");
  EXPECT_STREQ(Decode(StringDoc(5, ByteOrder::kLittle, 2), data).narrow.text, "Ab");
  EXPECT_STREQ(Decode(StringDoc(5, ByteOrder::kLittle, 14), data).narrow.text, "A");
}

// A byte run claiming 50 with only "short" present answers kStringTruncated, keeps the 5 bytes and
// stops at the data end: 2+2+2+5 = 11. A wide count with no units behind it is also truncated and
// yields nothing.
TEST(CountedString, StringPastItsDataStopsAtTheEnd) {
  StringDoc s(5, ByteOrder::kLittle);
  const Decoded d = Decode(s, Bytes(FixtureData().I16(0).I16(50).I16(ByteRunHeader(50)), "short"));
  EXPECT_EQ(d.status, kStringTruncated);
  EXPECT_EQ(d.units, u"short");
  EXPECT_EQ(d.end, 11u);
  const Decoded wide = Decode(s, FixtureData().I16(0).I16(int16_t(0x8000)).I32(0xFFFF));
  EXPECT_EQ(wide.status, kStringTruncated);
  EXPECT_TRUE(wide.units.empty());
}

// A null cursor still answers 0 and resets the output: the length 3 set beforehand becomes 0 and
// the text empty.
TEST(CountedString, MissingCursorGivesAnEmptyString) {
  StringDoc s(5, ByteOrder::kLittle);
  DocString out;
  out.length = 3;
  EXPECT_EQ(ReadIDStringNarrow(s.doc, &out, nullptr), 0);
  EXPECT_EQ(out.length, 0);
  EXPECT_STREQ(out.text, "");
}

// StoreWideText clamps 1100 units to kWideTextMaxUnits, writes a zero terminator at that index and
// stores the given encoding. A negative count gives an empty record.
TEST(CountedString, StoreWideTextClampsTheCount) {
  StringDoc s(5, ByteOrder::kLittle);
  const std::u16string many(1100, u'z');
  TextRec rec{};
  StoreWideText(s.doc, &rec, many.data(), 1100, 3);
  EXPECT_EQ(rec.count, kWideTextMaxUnits);
  EXPECT_EQ(rec.encoding, 3);
  EXPECT_EQ(rec.units[kWideTextMaxUnits], 0);
  StoreWideText(s.doc, &rec, many.data(), -5, 0);
  EXPECT_EQ(rec.count, 0);
}

// Strings stored as object attributes must decode the same in both formats and both data orders.
// The cursor must sit at the attribute's end afterwards, so each attribute holds exactly one
// string and nothing is left over.
TEST(CountedString, StringsInsideObjectsOfBothOrdersReadTheSame) {
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      FixtureDoc model;
      model.format = format;
      model.order = order;
      model.Add(4, 600)
          .Attr(316, CountedString(u"Swatch \u00e9", true))
          .Attr(317, CountedString(u"Plain", false));
      auto doc = OpenFixture(model);
      doc->documentVersion[0] = 5;  // the old format's version 1 would select the oldest form
      Chain chain = Read(*doc, 4);
      for (const auto& [id, text] :
           {std::pair{316, std::u16string(u"Swatch \u00e9")}, std::pair{317, std::u16string(u"Plain")}}) {
        ByteCursor c = AttrCursor(*doc, FindAttr(chain.get(), id));
        TextRec rec{};
        // A null narrow output is accepted; only the wide record is filled.
        EXPECT_EQ(ReadIDString(*doc, nullptr, &c, &rec), 0);
        EXPECT_EQ(std::u16string(rec.units, rec.units + rec.count), text);
        EXPECT_TRUE(c.AtEnd());
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test
