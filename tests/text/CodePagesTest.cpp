// The stand-in system's code pages: decoding and encoding through every kind of page, the
// pages it does not have, the system's buffer rules and the test hooks.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePages.h"

namespace {

// Decodes into a 64-unit buffer. A failed call returns 0, which becomes an empty string, so the
// tests below see a refused page or a rejected byte as u"" and never as a partial result.
std::u16string Decode(UINT cp, const std::string& bytes, DWORD flags = MB_PRECOMPOSED) {
  char16_t out[64] = {};
  const int n = MultiByteToWideChar(cp, flags, bytes.data(), int(bytes.size()), out, 64);
  return std::u16string(out, size_t(n > 0 ? n : 0));
}

// Encodes with flags 0 into at most 64 bytes. defaultChar and usedDefault pass straight through,
// so a null defaultChar leaves the page's own default byte, which the tests see as '?'.
std::string Encode(UINT cp, const std::u16string& units, BOOL* usedDefault = nullptr,
                   const char* defaultChar = nullptr) {
  char out[64] = {};
  const int n =
      WideCharToMultiByte(cp, 0, units.data(), int(units.size()), out, 64, defaultChar, usedDefault);
  return std::string(out, size_t(n > 0 ? n : 0));
}

// One round trip: bytes must decode to exactly units in codePage, and units must encode back to
// the same bytes. Each case therefore needs a mapping that holds in both directions.
struct PageCase {
  UINT codePage;
  std::string bytes;
  std::u16string units;
};

class InstalledPages : public ::testing::TestWithParam<PageCase> {};

// Checks that the page is installed before converting, so a missing page fails here and not only
// as two empty strings.
TEST_P(InstalledPages, DecodeAndEncodeBackToTheSameBytes) {
  const PageCase& c = GetParam();
  EXPECT_TRUE(IsValidCodePage(c.codePage));
  EXPECT_EQ(Decode(c.codePage, c.bytes), c.units);
  EXPECT_EQ(Encode(c.codePage, c.units), c.bytes);
}

// The 932 cases mix single bytes with a two-byte character, so "a\x82\xA0z" is four bytes but
// three units. In the second 932 case the trail byte equals ASCII '\', which must stay part of its
// character.
INSTANTIATE_TEST_SUITE_P(SingleAndDoubleByte, InstalledPages,
                         ::testing::Values(
                             // Mac pages
                             PageCase{10000, "\x8A\xDB\x8E", u"\u00E4\u20AC\u00E9"},
                             PageCase{10006, "\xC1", u"\u039D"}, PageCase{10007, "\x80", u"\u0410"},
                             PageCase{10079, "\xA0", u"\u00DD"}, PageCase{10081, "\xDA", u"\u011E"},
                             // DOS pages
                             PageCase{437, "\x82", u"\u00E9"}, PageCase{850, "\x9B", u"\u00F8"},
                             PageCase{866, "\x80", u"\u0410"}, PageCase{874, "\xA1", u"\u0E01"},
                             // Windows pages
                             PageCase{1250, "\x8A", u"\u0160"}, PageCase{1251, "\xC0", u"\u0410"},
                             PageCase{1252, "caf\xE9\x80", u"caf\u00E9\u20AC"},
                             PageCase{1253, "\xC1", u"\u0391"}, PageCase{1254, "\xD0", u"\u011E"},
                             PageCase{1255, "\xE0", u"\u05D0"}, PageCase{1256, "\xC7", u"\u0627"},
                             PageCase{1257, "\xC0", u"\u0104"}, PageCase{1258, "\xC3", u"\u0102"},
                             // Double-byte pages, mixed with single bytes
                             PageCase{932, "a\x82\xA0z", u"a\u3042z"}, PageCase{932, "\x95\x5C", u"\u8868"},
                             PageCase{936, "\xC4\xE3", u"\u4F60"}, PageCase{949, "\xB0\xA1", u"\uAC00"},
                             PageCase{950, "\xA4\x40", u"\u4E00"}, PageCase{1361, "\x88\x61", u"\uAC00"}));

// Each page is checked three ways with a plain 'a' that any installed page could hold:
// IsValidCodePage is false, and both directions return 0.
TEST(CodePages, PagesTheSystemLacksRefuseEveryConversion) {
  // The Mac double-byte pages and the two DOS numbers Windows has no page for.
  for (UINT cp : {10001u, 10002u, 10003u, 10008u, 849u, 851u, 65000u}) {
    // Tags any failure with the page number, since the loop otherwise gives no hint which page
    // failed.
    SCOPED_TRACE(cp);
    char16_t unit = 0;
    char byte = 0;
    EXPECT_FALSE(IsValidCodePage(cp));
    EXPECT_EQ(MultiByteToWideChar(cp, 0, "a", 1, &unit, 1), 0);
    EXPECT_EQ(WideCharToMultiByte(cp, 0, u"a", 1, &byte, 1, nullptr, nullptr), 0);
  }
}

// Follows the Win32 buffer rules. A zero output size asks for the needed size, a length of -1
// counts the terminator (3 letters give 4), a buffer too small gives 0 and not a partial result,
// and an input length of 0 gives 0.
TEST(CodePages, SizesTerminatorsAndShortBuffersFollowTheSystem) {
  char16_t units[4] = {};
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 0), 3);      // size query
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);     // terminator counted
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, units, 2), 0);        // does not fit
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 0, units, 4), 0);        // nothing to convert
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0", 2, nullptr, 0), 1);  // one character
  char bytes[4] = {};
  // Encoding one character to 932 needs 2 bytes, so the 1-byte buffer on the next line fails with
  // 0 rather than writing half the character.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", 1, nullptr, 0, nullptr, nullptr), 2);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", 1, bytes, 1, nullptr, nullptr), 0);
  // With length -1 the terminator is converted too, so "ab" gives 3 bytes and the buffer ends as a
  // C string, which EXPECT_STREQ relies on.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"ab", -1, bytes, 4, nullptr, nullptr), 3);
  EXPECT_STREQ(bytes, "ab");
}

TEST(CodePages, UndefinedBytesBecomeTheDefaultCharacterUnlessAskedToFail) {
  EXPECT_EQ(Decode(1253, "\xAA"), u"?");
  EXPECT_EQ(Decode(1253, "\xAA", MB_ERR_INVALID_CHARS), u"");
  EXPECT_EQ(Decode(932, "a\x82"), u"a\u30FB");  // a lead byte at the end stands alone
  EXPECT_EQ(Decode(932, "\x82 "), u"\u30FB ");  // a lead byte without a valid trail keeps the next byte
  // The leading 'a' is lost as well: the flag makes the whole call fail.
  EXPECT_EQ(Decode(932, "a\x82", MB_ERR_INVALID_CHARS), u"");
}

// usedDefault is written on every call. The 'plain' case starts from TRUE, left by the call before
// it, and must come back FALSE.
TEST(CodePages, CharactersAPageLacksBecomeTheDefaultByte) {
  BOOL used = FALSE;
  EXPECT_EQ(Encode(10000, u"a\u4E00", &used), "a?");
  EXPECT_TRUE(used);
  EXPECT_EQ(Encode(1252, u"x\U0001F600", &used, "#"), "x#");  // a pair is one character
  EXPECT_TRUE(used);
  EXPECT_EQ(Encode(1252, u"plain", &used), "plain");
  EXPECT_FALSE(used);
  // A lone high surrogate forms no character and is replaced by the default byte.
  EXPECT_EQ(Encode(1252, std::u16string(1, char16_t(0xD800))), "?");  // a lone surrogate
}

// The refusal lasts only for its scope. CP_ACP resolves to 1252 at call time, so it is refused too
// while 437 stays usable, and leaving the scope restores CP_ACP.
TEST(CodePages, ARefusedPageFailsUntilReleased) {
  {
    platform::ScopedCodePageRefusal refuse(1252);
    EXPECT_FALSE(IsValidCodePage(1252));
    EXPECT_EQ(Decode(1252, "abc"), u"");
    EXPECT_EQ(Decode(CP_ACP, "abc"), u"");  // the ANSI page is 1252
    EXPECT_EQ(Decode(437, "abc"), u"abc");
  }
  EXPECT_EQ(Decode(CP_ACP, "abc"), u"abc");
}

// SetAnsiCodePage returns 0 for a page that is not installed and leaves GetACP unchanged.
// ScopedAnsiCodePage swaps the ANSI page for its scope, which changes CP_ACP decoding and
// IsDBCSLeadByte, and restores 1252 afterwards.
TEST(CodePages, TheAnsiPageCanBeChangedToAnInstalledPageOnly) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  EXPECT_EQ(platform::SetAnsiCodePage(10001), 0u);  // not installed: refused
  EXPECT_EQ(GetACP(), 1252u);
  {
    platform::ScopedAnsiCodePage ansi(932);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    EXPECT_EQ(Decode(CP_ACP, "\x82\xA0"), u"\u3042");
  }
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_FALSE(IsDBCSLeadByte(0x82));
  // IsDBCSLeadByteEx asks about the named page whatever the ANSI page is, so single-byte 10000 has
  // no lead bytes.
  EXPECT_FALSE(IsDBCSLeadByteEx(10000, 0x82));
  EXPECT_TRUE(IsDBCSLeadByteEx(936, 0x81));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));  // half-width katakana range: single bytes
}

// length is how many bytes of text count. trail says whether the last of those bytes is the second
// byte of a double-byte character under the ANSI page ansi.
struct TrailCase {
  UINT ansi;
  std::string text;
  int32_t length;
  bool trail;
};

class DoubleByteTrail : public ::testing::TestWithParam<TrailCase> {};

// The same byte can be a trail or a single byte depending on what precedes it, so the answer
// depends on pairing from the text's start. In "\x95\x5C\x5C" at length 3, the first two bytes
// pair up, leaving the last byte single.
TEST_P(DoubleByteTrail, IsReadFromTheStartOfTheText) {
  const TrailCase& c = GetParam();
  platform::ScopedAnsiCodePage ansi(c.ansi);
  EXPECT_EQ(platform::IsDoubleByteTrail(c.text.data(), c.length), c.trail);
}

// "\x82\xA0\x82\xA0" ends on a trail at length 4. At length 3 it ends on a lead byte, so the
// result is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleByteTrail,
    ::testing::Values(TrailCase{932, "\x95\x5C", 2, true},   // the '\' byte of a kanji
                      TrailCase{932, "\x95\x5C", 1, false},  // a length of 1 has no second byte
                      TrailCase{932, "a\x95\x5C", 3, true}, TrailCase{932, "\x95\x5C\x5C", 3, false},
                      TrailCase{932, "\x82\xA0\x82\xA0", 4, true},
                      TrailCase{932, "\x82\xA0\x82\xA0", 3, false}, TrailCase{932, "ab.", 3, false},
                      TrailCase{936, "\x81.", 2, true},
                      TrailCase{1252, "\x95\x5C", 2, false}));  // a single-byte system page

// A null text or a zero length gives false without reading any byte.
TEST(CodePages, DoubleByteTrailOfNothingIsFalse) {
  EXPECT_FALSE(platform::IsDoubleByteTrail(nullptr, 2));
  EXPECT_FALSE(platform::IsDoubleByteTrail("ab", 0));
}

}  // namespace
