// Text records: setting, copying, appending and pushing within 512 units, comparison, cutting
// the extension and the byte-per-unit forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/TextRec.h"

namespace {

using vorn::TextRec;

// A record between two guards, to see that no operation writes outside it.
struct GuardedRec {
  // The fixed pattern on both sides of rec is changed by any write past rec's bounds, and Intact()
  // detects that.
  uint64_t before = kGuard;
  TextRec rec{};
  uint64_t after = kGuard;
  static constexpr uint64_t kGuard = 0x5A5A5A5A5A5A5A5Aull;
  bool Intact() const { return before == kGuard && after == kGuard; }
};

// Builds the string from the first count units, so count must already be within the units array.
std::u16string Units(const TextRec& r) { return std::u16string(r.units, size_t(r.count)); }

// Goes through TextRecSet, so it is subject to the 512-unit cap and sets the encoding to 0.
void Fill(TextRec* r, int32_t count, char16_t unit = u'a') {
  const std::u16string s(size_t(count), unit);
  vorn::TextRecSet(r, s.data(), count, 0);
}

// Makes a record of up to 1027 units, as conversion from bytes can.
void FillLong(TextRec* r, int32_t count) {
  // Writes units directly, bypassing TextRecSet's 512 cap. TextRecTerminate then sets the count
  // and the terminator, which allows records of 1000 or 1027 units.
  for (int32_t i = 0; i < count; ++i) r->units[i] = u'L';
  vorn::TextRecTerminate(r, count);
}

struct SetCase {
  int32_t given;
  int32_t stored;
};

class TextRecSetLimit : public ::testing::TestWithParam<SetCase> {};

TEST_P(TextRecSetLimit, StoresAtMost512UnitsAndTerminates) {
  const std::u16string source(700, u'q');
  GuardedRec g;
  // The third argument is stored as the encoding. A negative count stores nothing, and a count
  // above 512 is cut: -5 gives 0 and 513 gives 512.
  vorn::TextRecSet(&g.rec, source.data(), GetParam().given, 1280);
  EXPECT_EQ(g.rec.count, GetParam().stored);
  EXPECT_EQ(g.rec.units[g.rec.count], 0);
  EXPECT_EQ(Units(g.rec), source.substr(0, size_t(GetParam().stored)));
  EXPECT_EQ(g.rec.encoding, 1280);
  EXPECT_TRUE(g.Intact());
}

INSTANTIATE_TEST_SUITE_P(Counts, TextRecSetLimit,
                         ::testing::Values(SetCase{0, 0}, SetCase{1, 1}, SetCase{511, 511}, SetCase{512, 512},
                                           SetCase{513, 512}, SetCase{600, 512}, SetCase{-5, 0}));

struct AppendCase {
  int32_t destination;
  int32_t source;
  int32_t result;
};

class TextRecAppendLimit : public ::testing::TestWithParam<AppendCase> {};

TEST_P(TextRecAppendLimit, AppendsAllOrNothing) {
  const AppendCase& c = GetParam();
  GuardedRec dest;
  TextRec source{};
  FillLong(&dest.rec, c.destination);
  Fill(&source, c.source, u'b');
  // An append is all or nothing. 505 + 10 = 515 exceeds 512, so dest stays at 505, while 502 + 10
  // = 512 fits exactly.
  vorn::TextRecAppend(&dest.rec, &source);
  EXPECT_EQ(dest.rec.count, c.result);
  EXPECT_EQ(dest.rec.units[c.result], 0);
  // Only when something was appended must the last unit come from the source.
  if (c.result > c.destination) {
    EXPECT_EQ(dest.rec.units[c.result - 1], u'b');
  }
  EXPECT_TRUE(dest.Intact());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TextRecAppendLimit,
    ::testing::Values(AppendCase{505, 10, 505}, AppendCase{502, 10, 512}, AppendCase{0, 512, 512},
                      AppendCase{512, 0, 512}, AppendCase{512, 1, 512},
                      AppendCase{1000, 1, 1000}));  // a converted record over 512 takes nothing

TEST(TextRec, AppendingARecordToItselfDoublesIt) {
  TextRec r{};
  vorn::TextRecSet(&r, u"ab", 2, 0);
  // Source and destination are the same record here. "ab" must become "abab" with a count of 4,
  // not keep growing as it copies.
  vorn::TextRecAppend(&r, &r);
  EXPECT_EQ(Units(r), u"abab");
}

TEST(TextRec, PushUnitStopsAt512) {
  GuardedRec g;
  Fill(&g.rec, 511);
  // 511 + 1 = 512 is accepted. The next push, made at 512, is dropped and the count stays at 512.
  vorn::TextRecPushUnit(&g.rec, u'z');
  EXPECT_EQ(g.rec.count, 512);
  EXPECT_EQ(g.rec.units[511], u'z');
  EXPECT_EQ(g.rec.units[512], 0);
  vorn::TextRecPushUnit(&g.rec, u'y');
  EXPECT_EQ(g.rec.count, 512);
  EXPECT_EQ(g.rec.units[512], 0);
  EXPECT_TRUE(g.Intact());
}

TEST(TextRec, CopyTakesAtMost512UnitsAndTheEncoding) {
  TextRec source{};
  // The source holds 1027 units. The copy keeps only 512 of them but takes the encoding unchanged.
  FillLong(&source, 1027);
  source.encoding = 1056;
  GuardedRec dest;
  vorn::TextRecCopy(&dest.rec, &source);
  EXPECT_EQ(dest.rec.count, 512);
  EXPECT_EQ(dest.rec.units[512], 0);
  EXPECT_EQ(dest.rec.encoding, 1056);
  EXPECT_TRUE(dest.Intact());
}

TEST(TextRec, ClearEmptiesAndResetsTheEncoding) {
  TextRec r{};
  vorn::TextRecSet(&r, u"abc", 3, 7);
  vorn::TextRecClear(&r);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.units[0], 0);
  EXPECT_EQ(r.encoding, 0);
  EXPECT_EQ(vorn::TextRecLength(&r), 0);
}

TEST(TextRec, ACountOutOfRangeIsNeverUsedAsAnIndex) {
  // Each of these counts is outside 0..kTextRecMaxConverted. After append, push and strip, the
  // count must be back in range and both guards untouched.
  for (int32_t bad : {-1, 1028, 1 << 30}) {
    SCOPED_TRACE(bad);
    GuardedRec g;
    TextRec source{};
    vorn::TextRecSet(&source, u"x", 1, 0);
    g.rec.count = bad;
    vorn::TextRecAppend(&g.rec, &source);
    vorn::TextRecPushUnit(&g.rec, u'y');
    vorn::TextRecStripExtension(&g.rec);
    EXPECT_GE(g.rec.count, 0);
    EXPECT_LE(g.rec.count, vorn::kTextRecMaxConverted);
    EXPECT_TRUE(g.Intact());
  }
}

struct CompareCase {
  std::u16string a;
  std::u16string b;
  int32_t result;
};

class TextRecCompareOrder : public ::testing::TestWithParam<CompareCase> {};

// A result of 1 means a sorts before b. A prefix sorts first, so "ab" against "abc" gives 1. Units
// compare unsigned, so U+FF00 sorts after 'a' and gives -1.
TEST_P(TextRecCompareOrder, OneMeansTheFirstSortsBefore) {
  TextRec a{};
  TextRec b{};
  vorn::TextRecSet(&a, GetParam().a.data(), int32_t(GetParam().a.size()), 0);
  vorn::TextRecSet(&b, GetParam().b.data(), int32_t(GetParam().b.size()), 0);
  EXPECT_EQ(vorn::TextRecCompare(&a, &b), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TextRecCompareOrder,
                         ::testing::Values(CompareCase{u"abc", u"abd", 1}, CompareCase{u"abd", u"abc", -1},
                                           CompareCase{u"abc", u"ab", -1}, CompareCase{u"ab", u"abc", 1},
                                           CompareCase{u"abc", u"abc", 0}, CompareCase{u"", u"", 0},
                                           CompareCase{u"", u"a", 1},
                                           CompareCase{u"a", u"B", -1},       // no case folding
                                           CompareCase{u"\uFF00", u"a", -1},  // units are unsigned
                                           CompareCase{u"a\uFF00", u"a\u0041", -1}));

struct StripCase {
  std::u16string text;
  std::u16string result;
};

class TextRecStrip : public ::testing::TestWithParam<StripCase> {};

// The cut happens at the last '.', unless that dot is the first unit. ".indd" is kept whole, "a."
// becomes "a", and ".." becomes "." because its last dot is at index 1.
TEST_P(TextRecStrip, CutsAtTheLastDotAfterTheFirstUnit) {
  TextRec r{};
  vorn::TextRecSet(&r, GetParam().text.data(), int32_t(GetParam().text.size()), 0);
  vorn::TextRecStripExtension(&r);
  EXPECT_EQ(Units(r), GetParam().result);
  EXPECT_EQ(r.units[r.count], 0);
}

INSTANTIATE_TEST_SUITE_P(Names, TextRecStrip,
                         ::testing::Values(StripCase{u".indd", u".indd"}, StripCase{u"a.b.indd", u"a.b"},
                                           StripCase{u"report", u"report"}, StripCase{u"a.", u"a"},
                                           StripCase{u"..", u"."}, StripCase{u"", u""}));

TEST(TextRecNarrow, BytesSurviveTheRoundTripThroughSignExtendedUnits) {
  TextRec r{};
  r.encoding = 1280;
  // Each byte is sign-extended, so 0x80 becomes U+FF80 and 0xFF becomes U+FFFF. TextRecToNarrow
  // keeps the low byte of each unit, which restores the original bytes.
  vorn::NarrowToTextRec("a\x80\xFFz", &r);
  EXPECT_EQ(Units(r), std::u16string(u"a\uFF80\uFFFFz"));
  EXPECT_EQ(r.units[4], 0);
  EXPECT_EQ(r.encoding, 1280);  // left as it was
  char bytes[8];
  vorn::TextRecToNarrow(&r, bytes);
  EXPECT_STREQ(bytes, "a\x80\xFFz");
}

TEST(TextRecNarrow, ALongTextIsCutAt1027Units) {
  const std::string text(3000, 'n');
  GuardedRec g;
  // 3000 bytes are cut to 1027 units, and the terminator at index 1027 still lies within the
  // record.
  vorn::NarrowToTextRec(text.c_str(), &g.rec);
  EXPECT_EQ(g.rec.count, 1027);
  EXPECT_EQ(g.rec.units[1027], 0);
  EXPECT_TRUE(g.Intact());
  // A null text leaves an empty record.
  vorn::NarrowToTextRec(nullptr, &g.rec);
  EXPECT_EQ(g.rec.count, 0);
}

TEST(TextRecNarrow, OnlyTheLowByteOfAUnitIsWritten) {
  TextRec r{};
  // U+0141 is written as 0x41: the high byte is dropped, not converted.
  vorn::TextRecSet(&r, u"\u0141\u00E9", 2, 0);
  char bytes[3];
  vorn::TextRecToNarrow(&r, bytes);
  EXPECT_STREQ(bytes, "\x41\xE9");
}

}  // namespace
