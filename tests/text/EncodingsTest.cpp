// Encodings: the code page of every encoding number, conversion from bytes with its fallback
// chain and its 1027-unit limit, conversion to bytes, and what a conversion context changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/Encodings.h"
#include "platform/CodePages.h"

namespace {

using vorn::TextRec;

// The context is only ever tested for null by these operations; any non-null pointer stands
// for the current conversion.
alignas(8) const char kContextStandIn[8] = {};
// With kContext, TextRecEncoding answers the stored 1280. With nullptr it answers 0, as the
// TextToCString test shows.
const auto* const kContext = reinterpret_cast<const vorn::ConversionContext*>(kContextStandIn);

// Reads exactly count units, so stray units after count do not show. Tests that care check
// units[count] separately.
std::u16string Units(const TextRec& r) { return std::u16string(r.units, size_t(r.count)); }

// Puts a known 64-bit pattern on each side of a TextRec. Intact fails if a conversion wrote
// outside the record, which is how the limit tests catch overruns.
struct GuardedRec {
  uint64_t before = kGuard;
  TextRec rec{};
  uint64_t after = kGuard;
  static constexpr uint64_t kGuard = 0xA5A5A5A5A5A5A5A5ull;
  bool Intact() const { return before == kGuard && after == kGuard; }
};

// A byte buffer of the documented size with guard bytes after it.
struct GuardedBytes {
  // Filled with 'X' so that a missing terminator would show in strlen. after stays all 'G' unless
  // a write runs past kTextBytesBufferSize.
  char bytes[vorn::kTextBytesBufferSize];
  char after[16];
  GuardedBytes() {
    std::memset(bytes, 'X', sizeof bytes);
    std::memset(after, 'G', sizeof after);
  }
  bool Intact() const { return std::string(after, sizeof after) == std::string(sizeof after, 'G'); }
};

// An encoding number and its expected page. In EncodingFallbackPage, codePage is the second page,
// tried after the first fails.
struct PageCase {
  int32_t encoding;
  UINT codePage;
};

class EncodingCodePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(EncodingCodePage, FollowsTheTable) {
  EXPECT_EQ(vorn::CodePageForEncoding(GetParam().encoding), GetParam().codePage);
}

// The page is not always 10000 plus the number: 25 gives 10008 and 35 gives 10081. Numbers with no
// entry, such as 8, 1023, -1 and INT32_MIN, all give 10000.
INSTANTIATE_TEST_SUITE_P(MacEncodings, EncodingCodePage,
                         ::testing::Values(PageCase{0, 10000}, PageCase{1, 10001}, PageCase{2, 10002},
                                           PageCase{3, 10003}, PageCase{4, 10004}, PageCase{5, 10005},
                                           PageCase{6, 10006}, PageCase{7, 10007}, PageCase{21, 10021},
                                           PageCase{25, 10008}, PageCase{35, 10081}, PageCase{36, 10082},
                                           PageCase{37, 10079}, PageCase{38, 10010}, PageCase{8, 10000},
                                           PageCase{1023, 10000}, PageCase{-1, 10000},
                                           PageCase{INT32_MIN, 10000}));

// Numbers from 1024 up pick DOS and Windows pages. Numbers with no entry, such as 1025, 1289 and
// INT32_MAX, give CP_ACP and so follow whatever ANSI page is set.
INSTANTIATE_TEST_SUITE_P(
    DosAndWindowsEncodings, EncodingCodePage,
    ::testing::Values(PageCase{1024, 437}, PageCase{1029, 737}, PageCase{1030, 775}, PageCase{1040, 850},
                      PageCase{1041, 851}, PageCase{1042, 852}, PageCase{1043, 855}, PageCase{1044, 857},
                      PageCase{1045, 860}, PageCase{1046, 861}, PageCase{1047, 862}, PageCase{1048, 863},
                      PageCase{1049, 864}, PageCase{1050, 865}, PageCase{1051, 866}, PageCase{1052, 849},
                      PageCase{1053, 874}, PageCase{1056, 932}, PageCase{1057, 936}, PageCase{1058, 949},
                      PageCase{1059, 950}, PageCase{1280, 1252}, PageCase{1281, 1250}, PageCase{1282, 1251},
                      PageCase{1283, 1253}, PageCase{1284, 1254}, PageCase{1285, 1255}, PageCase{1286, 1256},
                      PageCase{1287, 1257}, PageCase{1288, 1258}, PageCase{1296, 1361},
                      PageCase{1025, CP_ACP}, PageCase{1289, CP_ACP}, PageCase{INT32_MAX, CP_ACP}));

class EncodingFallbackPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(EncodingFallbackPage, FollowsTheTable) {
  EXPECT_EQ(vorn::FallbackCodePage(GetParam().encoding), GetParam().codePage);
}

// Only some Mac encodings have a second page. 0, 36, 38 and 1056 give CP_ACP, meaning the next
// step after the first page is the ANSI page.
INSTANTIATE_TEST_SUITE_P(Encodings, EncodingFallbackPage,
                         ::testing::Values(PageCase{1, 932}, PageCase{2, 950}, PageCase{3, 949},
                                           PageCase{4, 1256}, PageCase{5, 1255}, PageCase{6, 1253},
                                           PageCase{7, 1251}, PageCase{21, 874}, PageCase{25, 936},
                                           PageCase{35, 857}, PageCase{37, 861}, PageCase{0, CP_ACP},
                                           PageCase{36, CP_ACP}, PageCase{38, CP_ACP},
                                           PageCase{1056, CP_ACP}));

struct BytesCase {
  int32_t encoding;
  std::string bytes;
  std::u16string units;
};

class TextFromBytes : public ::testing::TestWithParam<BytesCase> {};

// Decodes through the encoding's page, checks that units[count] is 0, then encodes back with the
// same context. The bytes and the encoding field must both come back unchanged.
TEST_P(TextFromBytes, ConvertsThroughTheEncodingsPageAndBackWithAContext) {
  const BytesCase& c = GetParam();
  TextRec r{};
  r.encoding = c.encoding;
  vorn::TextRecFromBytes(kContext, &r, c.bytes.data(), int32_t(c.bytes.size()), c.encoding);
  EXPECT_EQ(Units(r), c.units);
  EXPECT_EQ(r.units[r.count], 0);
  char bytes[vorn::kTextBytesBufferSize];
  vorn::TextRecToCString(kContext, bytes, &r);
  EXPECT_EQ(std::string(bytes), c.bytes);
  EXPECT_EQ(r.encoding, c.encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextFromBytes,
    ::testing::Values(BytesCase{0, "caf\x8E", u"caf\u00E9"}, BytesCase{7, "\x80\x81", u"\u0410\u0411"},
                      BytesCase{37, "\xA0", u"\u00DD"}, BytesCase{1024, "\x82", u"\u00E9"},
                      BytesCase{1051, "\x80", u"\u0410"}, BytesCase{1280, "caf\xE9", u"caf\u00E9"},
                      BytesCase{1282, "\xC0", u"\u0410"}, BytesCase{1056, "a\x82\xA0", u"a\u3042"},
                      BytesCase{1057, "\xC4\xE3", u"\u4F60"}, BytesCase{1058, "\xB0\xA1", u"\uAC00"},
                      BytesCase{1059, "\xA4\x40", u"\u4E00"}, BytesCase{1296, "\x88\x61", u"\uAC00"}));

// The Mac double-byte pages are not on this system: their text comes in through the second page
// of the encoding and goes out through the ANSI page, which has no such characters.
TEST(TextFromBytes, MacDoubleByteEncodingsComeInThroughTheirSecondPage) {
  // Encoding 1 decodes through 932, its second page in the fallback table. Its own page, 10001, is
  // refused on the way out, and the ANSI page 1252 has no such character, hence '?'.
  const BytesCase cases[] = {{1, "\x82\xA0", u"\u3042"},
                             {2, "\xA4\x40", u"\u4E00"},
                             {3, "\xB0\xA1", u"\uAC00"},
                             {25, "\xC4\xE3", u"\u4F60"}};
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.encoding);
    TextRec r{};
    vorn::TextRecFromBytes(kContext, &r, c.bytes.data(), int32_t(c.bytes.size()), c.encoding);
    EXPECT_EQ(Units(r), c.units);
    // Set by hand because TextRecFromBytes leaves the field as it was.
    r.encoding = c.encoding;
    char bytes[vorn::kTextBytesBufferSize];
    vorn::TextRecToCString(kContext, bytes, &r);
    EXPECT_STREQ(bytes, "?");
  }
}

// An empty C string sets count, the terminator and the encoding to 0, unlike a non-empty
// conversion.
TEST(TextFromBytes, EmptyInputClearsTheRecordAndItsEncoding) {
  TextRec r{};
  vorn::TextRecSet(&r, u"old", 3, 1280);
  vorn::TextRecFromCString(nullptr, &r, "", 1280);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.units[0], 0);
  EXPECT_EQ(r.encoding, 0);
  vorn::TextRecSet(&r, u"old", 3, 1280);
  // A negative length yields an empty record rather than a read.
  vorn::TextRecFromBytes(nullptr, &r, "abc", -4, 0);
  EXPECT_EQ(r.count, 0);
}

// With non-empty input the field keeps 42, whereas the empty case above resets it to 0.
TEST(TextFromBytes, LeavesTheEncodingFieldAsItWas) {
  TextRec r{};
  r.encoding = 42;
  vorn::TextRecFromCString(nullptr, &r, "abc", 0);
  EXPECT_EQ(Units(r), u"abc");
  EXPECT_EQ(r.encoding, 42);
}

// The first byte is the length: 3 takes 'abc' and ignores 'de'. A length of 0 gives an empty
// record even with bytes after it.
TEST(TextFromBytes, PStringUsesTheBytesAfterItsLength) {
  TextRec r{};
  const unsigned char pstring[] = {3, 'a', 'b', 'c', 'd', 'e'};
  vorn::TextRecFromPString(nullptr, &r, pstring, 0);
  EXPECT_EQ(Units(r), u"abc");
  const unsigned char empty[] = {0, 'z'};
  vorn::TextRecFromPString(nullptr, &r, empty, 0);
  EXPECT_EQ(r.count, 0);
}

// The chain for encoding 1: page 10001 (which this system lacks), then 932, then the ANSI page.
TEST(TextFromBytesFallback, WalksFromTheEncodingsPageToItsSecondPageToTheAnsiPage) {
  TextRec r{};
  vorn::TextRecFromCString(nullptr, &r, "\x82\xA0", 1);
  EXPECT_EQ(Units(r), u"\u3042");  // through 932
  {
    // Refusing 932 forces the third step, so two bytes become two units instead of one.
    platform::ScopedCodePageRefusal refuse(932);
    vorn::TextRecFromCString(nullptr, &r, "\x82\xA0", 1);
    EXPECT_EQ(Units(r), u"\u201A\u00A0");  // through 1252, the ANSI page
  }
  {
    platform::ScopedCodePageRefusal refuse(932);
    platform::ScopedCodePageRefusal refuseAnsi(1252);
    // Filled first so the test can show that a total failure empties count and units but keeps the
    // encoding field, here 5.
    vorn::TextRecSet(&r, u"old", 3, 5);
    vorn::TextRecFromCString(nullptr, &r, "\x82\xA0", 1);
    EXPECT_EQ(r.count, 0);  // no page would take it
    EXPECT_EQ(r.units[0], 0);
    EXPECT_EQ(r.encoding, 5);
  }
}

// 10007 is installed, so encoding 7 uses it even though its second page 1251 exists. Only refusing
// 10007 moves it to 1251, and the same byte then gives a different letter.
TEST(TextFromBytesFallback, AWorkingFirstPageIsUsedEvenWhenTheSecondExists) {
  TextRec r{};
  vorn::TextRecFromCString(nullptr, &r, "\xC0", 7);  // Mac Cyrillic
  EXPECT_EQ(Units(r), u"\u0458");
  platform::ScopedCodePageRefusal refuse(10007);
  vorn::TextRecFromCString(nullptr, &r, "\xC0", 7);  // then Windows Cyrillic
  EXPECT_EQ(Units(r), u"\u0410");
}

// When the DOS page fails, whether refused like 866 or absent like 849, the byte is read in 1252.
TEST(TextFromBytesFallback, DosAndWindowsEncodingsGoStraightToTheAnsiPage) {
  TextRec r{};
  platform::ScopedCodePageRefusal refuse(866);
  vorn::TextRecFromCString(nullptr, &r, "\x80", 1051);
  EXPECT_EQ(Units(r), u"\u20AC");                       // 1252, not a second page
  vorn::TextRecFromCString(nullptr, &r, "\x80", 1052);  // page 849 does not exist
  EXPECT_EQ(Units(r), u"\u20AC");
}

// Lengths just under, at and over 1027 check that the cut keeps the first 1027 units, terminates
// at units[count] and stays inside the record.
TEST(TextFromBytesLimit, ALongTextIsCutAt1027UnitsNotEmptied) {
  for (size_t length : {1026u, 1027u, 1028u, 5000u}) {
    SCOPED_TRACE(length);
    const std::string text(length, 'a');
    GuardedRec g;
    vorn::TextRecFromCString(nullptr, &g.rec, text.c_str(), 0);
    EXPECT_EQ(g.rec.count, int32_t(std::min<size_t>(length, 1027)));
    EXPECT_EQ(g.rec.units[g.rec.count], 0);
    EXPECT_TRUE(g.Intact());
  }
}

// 1 + 1100 two-byte characters would give 1101 units. The cut keeps 'a' plus 1026 whole
// characters, so units[1026] is a full character, not a lead byte decoded alone.
TEST(TextFromBytesLimit, ADoubleByteTextIsCutAfterAWholeCharacter) {
  std::string text = "a";
  for (int i = 0; i < 1100; ++i) text += "\x82\xA0";
  GuardedRec g;
  vorn::TextRecFromCString(nullptr, &g.rec, text.c_str(), 1056);
  ASSERT_EQ(g.rec.count, 1027);
  EXPECT_EQ(g.rec.units[0], u'a');
  EXPECT_EQ(g.rec.units[1026], u'\u3042');
  EXPECT_EQ(g.rec.units[1027], 0);
  EXPECT_TRUE(g.Intact());
}

struct AppendCase {
  int32_t start;
  const char* text;
  int32_t result;
};

class TextAppendCString : public ::testing::TestWithParam<AppendCase> {};

// The append caps at 512 units. 510 + "ab" reaches 512, but 510 + "abc" would exceed it and leaves
// 510, so an overflowing append adds nothing. A start of 800 is cut to 512 first.
TEST_P(TextAppendCString, AppendsWithin512Units) {
  const AppendCase& c = GetParam();
  GuardedRec g;
  for (int32_t i = 0; i < c.start; ++i) g.rec.units[i] = u'x';
  vorn::TextRecTerminate(&g.rec, c.start);
  // Set to 3 to show that the append converts with its own argument, 1280, and leaves the record's
  // encoding alone.
  g.rec.encoding = 3;
  vorn::TextRecAppendCString(nullptr, &g.rec, c.text, 1280);
  EXPECT_EQ(g.rec.count, c.result);
  EXPECT_EQ(g.rec.units[c.result], 0);
  EXPECT_EQ(g.rec.encoding, 3);
  EXPECT_TRUE(g.Intact());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TextAppendCString,
                         ::testing::Values(AppendCase{510, "ab", 512}, AppendCase{510, "abc", 510},
                                           AppendCase{0, "caf\xE9", 4}, AppendCase{800, "", 512},
                                           AppendCase{800, "a", 512}));  // cut to 512 first

TEST(TextAppendCString, ConvertsTheAppendedText) {
  TextRec r{};
  vorn::TextRecSet(&r, u"x", 1, 0);
  vorn::TextRecAppendCString(nullptr, &r, "\xE9", 1280);
  EXPECT_EQ(Units(r), u"x\u00E9");
}

// Without a context, TextRecEncoding answers 0, so the text goes out as Mac Roman and the field is
// reset to 0. With kContext, the stored 1280 is used and kept.
TEST(TextToCString, WithoutAContextConvertsAsMacRomanAndResetsTheEncoding) {
  TextRec r{};
  vorn::TextRecSet(&r, u"caf\u00E9", 4, 1280);
  EXPECT_EQ(vorn::TextRecEncoding(nullptr, &r), 0);
  EXPECT_EQ(vorn::TextRecEncoding(kContext, &r), 1280);
  char bytes[vorn::kTextBytesBufferSize];
  vorn::TextRecToCString(nullptr, bytes, &r);
  EXPECT_STREQ(bytes, "caf\x8E");  // Mac Roman
  EXPECT_EQ(r.encoding, 0);
  r.encoding = 1280;
  vorn::TextRecToCString(kContext, bytes, &r);
  EXPECT_STREQ(bytes, "caf\xE9");  // Windows Latin 1
  EXPECT_EQ(r.encoding, 1280);
}

// count is read as the unit count and written back as the byte length. With both pages refused the
// output is empty and count becomes 0. A count of 0 on entry gives the same result without reading
// the units.
TEST(TextToCString, ARefusedPageFallsBackToTheAnsiPageAndNothingGivesAnEmptyText) {
  int32_t count = 2;
  char bytes[vorn::kTextBytesBufferSize];
  {
    platform::ScopedCodePageRefusal refuse(10000);
    vorn::UnitsToCString(nullptr, bytes, u"\u00E9z", &count, 0);
    EXPECT_STREQ(bytes, "\xE9z");
    EXPECT_EQ(count, 2);
  }
  {
    platform::ScopedCodePageRefusal refuse(10000);
    platform::ScopedCodePageRefusal refuseAnsi(1252);
    count = 2;
    vorn::UnitsToCString(nullptr, bytes, u"\u00E9z", &count, 0);
    EXPECT_STREQ(bytes, "");
    EXPECT_EQ(count, 0);
  }
  count = 0;
  vorn::UnitsToCString(nullptr, bytes, u"ignored", &count, 0);
  EXPECT_STREQ(bytes, "");
  EXPECT_EQ(count, 0);
}

TEST(TextToCString, CharactersThePageLacksBecomeQuestionMarks) {
  int32_t count = 3;
  char bytes[vorn::kTextBytesBufferSize];
  vorn::UnitsToCString(nullptr, bytes, u"a\u4E00b", &count, 0);
  EXPECT_STREQ(bytes, "a?b");
  EXPECT_EQ(count, 3);
}

// 1027 one-byte letters fill the limit exactly. 600 characters of two bytes would need 1200, so
// the output stops at 513 whole characters, 1026 bytes, rather than splitting the 514th at byte
// 1027.
TEST(TextToCStringLimit, WritesAtMost1027BytesAndNeverHalfACharacter) {
  TextRec r{};
  for (int i = 0; i < 1027; ++i) r.units[i] = u'b';
  vorn::TextRecTerminate(&r, 1027);
  r.encoding = 1056;
  GuardedBytes single;
  vorn::TextRecToCString(kContext, single.bytes, &r);
  EXPECT_EQ(std::strlen(single.bytes), 1027u);
  EXPECT_TRUE(single.Intact());

  for (int i = 0; i < 600; ++i) r.units[i] = u'\u3042';  // 1200 bytes in page 932
  vorn::TextRecTerminate(&r, 600);
  GuardedBytes wide;
  vorn::TextRecToCString(kContext, wide.bytes, &r);
  EXPECT_EQ(std::strlen(wide.bytes), 1026u);  // 513 whole characters
  EXPECT_EQ(std::string(wide.bytes + 1024, 2), "\x82\xA0");
  EXPECT_TRUE(wide.Intact());
}

// The pair becomes one '?' at index 1026, which reaches the 1027 limit. 'de' is dropped and count
// comes back as 1027 bytes.
TEST(TextToCStringLimit, ASurrogatePairCountsAsOneCharacterWhenCutting) {
  std::u16string units(1026, u'c');
  units += u"\U0001F600de";  // 1030 units, 1029 characters
  int32_t count = int32_t(units.size());
  GuardedBytes out;
  vorn::UnitsToCString(nullptr, out.bytes, units.data(), &count, 1280);
  EXPECT_EQ(count, 1027);  // 1026 letters and one '?' for the pair
  EXPECT_EQ(out.bytes[1026], '?');
  EXPECT_EQ(out.bytes[1027], 0);
  EXPECT_TRUE(out.Intact());
}

}  // namespace
