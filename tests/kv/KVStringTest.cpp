// KVString: construction, changes, comparisons and searches, with positions and counts that
// callers may get wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/KVString.h"
#include "kv/KVTestSupport.h"
#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

using test::Hold;
using test::Str;
using test::Text;

// TearDown clears the injected allocation failures before the block check, so a failing test
// cannot leave allocations failing for the next test.
class KVStringTest : public ::testing::Test {
 protected:
  void SetUp() override { blocks_ = platform::LiveGlobalBlocks(); }
  void TearDown() override {
    platform::FailNextGlobalAllocs(0);
    platform::FailNextGlobalReAllocs(0);
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks_) << "a string leaked its storage";
  }
  size_t blocks_ = 0;
};

// Every string answers a terminated text of its length.
void ExpectText(const KVString* s, const std::string& expected) {
  EXPECT_EQ(Text(s), expected);
  EXPECT_EQ(s->Length(), int32_t(expected.size()));
  // Also checks for the 0 at index Length, which strings with inner zeros must carry as well.
  EXPECT_EQ(s->Data()[s->Length()], 0);
}

// ---- construction ----

TEST_F(KVStringTest, ConstructorsMakeTheTextsTheySay) {
  const char16_t units[] = {u'A', u'\u00E9', u'\u65E5'};  // low bytes 'A', 0xE9, 0xE5
  struct Case {
    const char* label;
    std::function<KVString*()> make;
    std::string text;
  };
  // Null text, a negative size or a part starting outside the text gives an empty string. A part
  // running past the end is shortened: start 4 with count 10 on "abcdef" gives "ef".
  const std::vector<Case> cases = {
      {"empty", [] { return new KVString; }, ""},
      {"C string", [] { return new KVString("abc"); }, "abc"},
      {"null text", [] { return new KVString(static_cast<const char*>(nullptr)); }, ""},
      {"sized", [] { return new KVString(int32_t(3)); }, std::string(3, '\0')},
      {"negative size", [] { return new KVString(int32_t(-4)); }, ""},
      {"units", [&] { return new KVString(units, 3); }, "A\xE9\xE5"},
      {"bytes with a 0", [] { return new KVString(static_cast<const void*>("a\0b"), 3); },
       std::string("a\0b", 3)},
      {"part of a text", [] { return new KVString("abcdef", 2, 3); }, "cde"},
      {"part beyond the text", [] { return new KVString("abcdef", 4, 10); }, "ef"},
      {"part starting outside", [] { return new KVString("abc", 5, 1); }, ""},
      {"part at a negative start", [] { return new KVString("abc", -1, 2); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = Hold(c.make());
    ExpectText(s.get(), c.text);
  }
}

TEST_F(KVStringTest, AdoptingAHandleTakesItsBytesAndAddsTheTerminator) {
  MemHandle h = NewMemHandle(1, 3, 0, 0);
  std::memcpy(LockMemHandle(h), "xyz", 3);  // the caller's lock stays: the string keeps one
  // The string takes over the handle's bytes and adds a terminating 0 after them; the later Append
  // must keep working on that adopted storage.
  auto s = Hold(new KVString(AdoptMemHandle{}, h));
  ExpectText(s.get(), "xyz");
  s->Append("!");
  ExpectText(s.get(), "xyz!");

  MemHandle wide = NewMemHandle(4, 2, 0, 1);
  auto refused = Hold(new KVString(AdoptMemHandle{}, wide));
  ExpectText(refused.get(), "");  // not a byte block: freed (the fixture checks)
}

// ---- changes ----

TEST_F(KVStringTest, AppendingAddsExactlyTheGivenCharacters) {
  auto s = Str("");
  s->Append("");
  // Empty or null text, zero or negative counts and a null string append nothing. AppendBytes
  // keeps an embedded 0, and AppendPascal takes its length from the first byte, so only "pq"
  // arrives.
  s->Append(nullptr);
  ExpectText(s.get(), "");
  s->Append("ab");
  s->AppendChar('c');
  s->AppendBytes("de\0f", 4);
  s->AppendBytes("zz", 0);
  s->AppendBytes("zz", -3);
  const char16_t units[] = {u'g', u'\u0168'};
  s->AppendUnits(units, 2);
  s->AppendUnits(units, -1);
  const uint8_t pascal[] = {2, 'p', 'q', 'r'};
  s->AppendPascal(pascal);
  auto other = Str("!");
  s->AppendString(other.get());
  s->AppendString(nullptr);
  ExpectText(s.get(), std::string("abcde\0fghpq!", 12));  // U+0168 gives its low byte 'h'
}

TEST_F(KVStringTest, AStringCanAppendAndInsertItself) {
  auto s = Str("abc");
  // Each round doubles the length, from 3 to 6 and on to 192 (3 * 64) after six rounds, so the
  // source text has to stay readable while the storage grows under it.
  for (int i = 0; i < 6; ++i) s->AppendString(s.get());  // grows past the first capacity
  EXPECT_EQ(s->Length(), 3 * 64);
  EXPECT_EQ(Text(s.get()).substr(0, 9), "abcabcabc");
  auto t = Str("xyz");
  // Inserts two bytes taken from the string's own data at offset 1 ("yz") at position 0, giving
  // "yzxyz".
  t->InsertBytes(t->Data() + 1, 0, 2);
  ExpectText(t.get(), "yzxyz");
}

TEST_F(KVStringTest, AppendEscapedAndHexWriteUpperCaseDigits) {
  auto s = Str("");
  // Characters other than letters and digits become %XX in upper case: a blank gives %20, '/'
  // gives %2F, and each byte of é gives its own escape.
  s->AppendEscaped("a Z/9é");
  s->AppendChar('|');
  // The hex helpers write fixed widths with leading zeros, so 0x0A comes out as 0A.
  s->AppendHexByte(0x0A);
  s->AppendHex16(0xBEEF);
  s->AppendHex32(0x0123ABCD);
  ExpectText(s.get(), "a%20Z%2F9%C3%A9|0ABEEF0123ABCD");
}

TEST_F(KVStringTest, InsertAndDeleteStayInsideTheText) {
  struct Case {
    const char* label;
    std::function<void(KVString*)> change;
    std::string result;
  };
  // Inserting works at any position from 0 to the length; past the end or before the start nothing
  // changes. A delete starting at or past the end, or before the start, is ignored, while a count
  // running over the end is cut. DropLast clamps its count to the text.
  const std::vector<Case> cases = {
      {"insert at start", [](KVString* s) { s->InsertText("XY", 0); }, "XYabcdef"},
      {"insert in the middle", [](KVString* s) { s->InsertText("XY", 3); }, "abcXYdef"},
      {"insert at the end", [](KVString* s) { s->InsertBytes("XY", 6, 2); }, "abcdefXY"},
      {"insert past the end", [](KVString* s) { s->InsertText("XY", 7); }, "abcdef"},
      {"insert before the start", [](KVString* s) { s->InsertText("XY", -1); }, "abcdef"},
      {"insert nothing", [](KVString* s) { s->InsertBytes("XY", 2, 0); }, "abcdef"},
      {"delete in the middle", [](KVString* s) { s->DeleteRange(1, 2); }, "adef"},
      {"delete over the end", [](KVString* s) { s->DeleteRange(4, 100); }, "abcd"},
      {"delete at the end", [](KVString* s) { s->DeleteRange(6, 1); }, "abcdef"},
      {"delete before the start", [](KVString* s) { s->DeleteRange(-2, 3); }, "abcdef"},
      {"delete none", [](KVString* s) { s->DeleteRange(0, 0); }, "abcdef"},
      {"drop last two", [](KVString* s) { s->DropLast(2); }, "abcd"},
      {"drop more than all", [](KVString* s) { s->DropLast(9); }, ""},
      {"drop a negative count", [](KVString* s) { s->DropLast(-1); }, "abcdef"},
      {"clear", [](KVString* s) { s->Clear(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = Str("abcdef");
    c.change(s.get());
    ExpectText(s.get(), c.result);
  }
}

TEST_F(KVStringTest, CutAfterLastKeepsOrDropsTheCharacter) {
  struct Case {
    const char* text;
    char c;
    bool keep;
    const char* result;
  };
  // CutAfterLast removes everything after the last c, and c itself unless keep is set. When c is
  // absent the text stays as it was.
  const std::vector<Case> cases = {
      {"a/b/c", '/', true, "a/b/"}, {"a/b/c", '/', false, "a/b"}, {"abc", '/', true, "abc"},
      {"abc", '/', false, "abc"},   {"x.tif", '.', false, "x"},   {"/", '/', false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Str(c.text);
    s->CutAfterLast(c.c, c.keep);
    ExpectText(s.get(), c.result);
  }
}

TEST_F(KVStringTest, ReplaceAndCaseChangesCountAndStayInRange) {
  auto s = Str("C:\\a\\b.TIF");
  // ReplaceChar answers how many characters it replaced, 0 when none matched.
  EXPECT_EQ(s->ReplaceChar('\\', '/'), 2);
  EXPECT_EQ(s->ReplaceChar('#', '/'), 0);
  s->ToLower();
  ExpectText(s.get(), "c:/a/b.tif");
  s->UpperAt(0);
  // UpperAt and LowerAt ignore positions outside the text.
  s->UpperAt(-1);
  s->UpperAt(10);
  s->LowerAt(99);
  ExpectText(s.get(), "C:/a/b.tif");
  s->ToUpper();
  ExpectText(s.get(), "C:/A/B.TIF");
}

TEST_F(KVStringTest, TrimBlanksShortensRunsAndTellsWhetherItChangedAnything) {
  struct Case {
    const char* text;
    const char* result;
    bool changed;
  };
  // Blanks at both ends are removed, and each inner run of blanks shrinks to its first character,
  // so " \t " becomes " ". The result is true only when the text changed.
  const std::vector<Case> cases = {
      {"  a  b\t\tc  ", "a b\tc", true},
      {"a b", "a b", false},
      {"", "", false},
      {"   ", "", true},
      {"\ta", "a", true},
      {"a \t b", "a b", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Str(c.text);
    EXPECT_EQ(s->TrimBlanks(), c.changed);
    ExpectText(s.get(), c.result);
  }
}

TEST_F(KVStringTest, SetLengthZeroFillsAndRecountFindsTheFirstZero) {
  auto s = Str("ab");
  // Growing fills with zeros and answers the data pointer. RecountLength then sets the length to
  // the position of the first 0: after "cd" is written at 2, that is 4.
  char* d = s->SetLength(5);
  ASSERT_NE(d, nullptr);
  ExpectText(s.get(), std::string("ab\0\0\0", 5));
  std::memcpy(d + 2, "cd", 2);
  EXPECT_EQ(s->RecountLength(), 4);
  ExpectText(s.get(), "abcd");
  // A negative length answers null and leaves the text; shrinking to 1 works.
  EXPECT_EQ(s->SetLength(-1), nullptr);
  EXPECT_NE(s->SetLength(1), nullptr);
  ExpectText(s.get(), "a");
  EXPECT_EQ(s->RecountLength(), 1);
}

TEST_F(KVStringTest, AStringWhoseStorageCannotGrowStaysAsItWas) {
  auto s = Str("keep");
  const std::string big(300, 'x');
  // Three failing reallocations cover the append, the insert and SetLength in turn; each fails and
  // leaves "keep" unchanged. Afterwards the same append succeeds: 4 + 300 = 304.
  platform::FailNextGlobalReAllocs(3);
  s->Append(big.c_str());
  s->InsertText(big.c_str(), 2);
  EXPECT_EQ(s->SetLength(1000), nullptr);
  ExpectText(s.get(), "keep");
  platform::FailNextGlobalReAllocs(0);
  s->Append(big.c_str());
  EXPECT_EQ(s->Length(), 304);

  // When the first allocation fails, the string is empty and later changes do nothing.
  platform::FailNextGlobalAllocs(1);
  auto none = Hold(new KVString("lost"));
  ExpectText(none.get(), "");
  none->Append("still nothing");
  none->InsertText("x", 0);
  none->Clear();
  ExpectText(none.get(), "");
}

// ---- comparisons ----

TEST_F(KVStringTest, ComparisonsFollowLengthAndCase) {
  struct Case {
    const char* label;
    std::function<bool(const KVString*)> test;
    bool expected;
  };
  // other is upper case, so Equals with it fails while EqualsNoCase passes. A region of 3 from 4
  // would end at 7, past the 6 characters, so it fails.
  auto other = Str("MON 12");
  const std::vector<Case> cases = {
      {"Equals same", [](const KVString* s) { return s->Equals("mon 12"); }, true},
      {"Equals case differs", [](const KVString* s) { return s->Equals("Mon 12"); }, false},
      {"Equals prefix only", [](const KVString* s) { return s->Equals("mon"); }, false},
      {"Equals string", [&](const KVString* s) { return s->Equals(other.get()); }, false},
      {"EqualsNoCase string", [&](const KVString* s) { return s->EqualsNoCase(other.get()); }, true},
      {"EqualsNoCase text", [](const KVString* s) { return s->EqualsNoCase("MoN 12"); }, true},
      {"StartsWith Mon ignoring case", [](const KVString* s) { return s->StartsWith("Mon", true); }, true},
      {"StartsWith Mon with case", [](const KVString* s) { return s->StartsWith("Mon"); }, false},
      {"StartsWith longer prefix", [](const KVString* s) { return s->StartsWith("mon 123", true); }, false},
      {"StartsWith empty", [](const KVString* s) { return s->StartsWith(""); }, true},
      {"EndsWith", [](const KVString* s) { return s->EndsWith(" 12"); }, true},
      {"EndsWith longer", [](const KVString* s) { return s->EndsWith("xmon 12"); }, false},
      {"EndsWith ignoring case", [](const KVString* s) { return s->EndsWith("N 12", true); }, true},
      {"Region equal", [&](const KVString* s) { return s->RegionEqualsNoCase(other.get(), 1, 3); }, true},
      {"Region past the end", [&](const KVString* s) { return s->RegionEqualsNoCase(other.get(), 4, 3); },
       false},
      {"Region negative", [&](const KVString* s) { return s->RegionEqualsNoCase(other.get(), -1, 2); },
       false},
  };
  auto s = Str("mon 12");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.test(s.get()), c.expected);
  }
  // A prefix longer than the string fails even when case is ignored.
  EXPECT_FALSE(Str("Mo")->StartsWith("Mon", true));
}

TEST(CStringHelpersTest, CompareWithLengthsAndFoldOnlyAsciiLetters) {
  EXPECT_TRUE(BytesEqual("abc", "ABC", 3, 3, true));
  EXPECT_FALSE(BytesEqual("abc", "ABC", 3, 3, false));
  // The lengths must match as well as the bytes.
  EXPECT_FALSE(BytesEqual("abc", "abcd", 3, 4, false));
  EXPECT_FALSE(CStringsEqual("\xE9", "\xC9", true)) << "only a-z fold";
  EXPECT_TRUE(CStringsEqual("[", "[", true));
  // '{' and '[' differ only in the bit that separates cases in a-z, but only letters fold.
  EXPECT_FALSE(CStringsEqual("{", "[", true)) << "'{' is not a letter";
  // A null text counts as equal to an empty one.
  EXPECT_TRUE(CStringsEqual(nullptr, "", false));
  EXPECT_EQ(CStringLength(nullptr), 0);
  EXPECT_EQ(CStringLength("four"), 4);
  EXPECT_TRUE(IsBlankChar(' '));
  EXPECT_TRUE(IsBlankChar('\n'));
  EXPECT_FALSE(IsBlankChar('!'));
  EXPECT_FALSE(IsBlankChar('\xA0'));
  EXPECT_TRUE(CStringHasChar("a:b", ':'));
  EXPECT_FALSE(CStringHasChar(nullptr, ':'));
}

// ---- searches ----

TEST_F(KVStringTest, SearchesAnswerPositionsOrMinusOne) {
  auto s = Str("the cat, the Cathedral; the");
  struct Case {
    const char* label;
    int32_t found;
    int32_t expected;
  };
  // FindText takes the text, ignore-case, whole-word and start. A negative start counts from 0,
  // while a start past the end or an empty text answers -1. Whole-word search from 5 fails because
  // "Cat" in "Cathedral" continues into more letters.
  const std::vector<Case> cases = {
      {"IndexOf", s->IndexOf('c'), 4},
      {"IndexOf absent", s->IndexOf('z'), -1},
      {"IndexOf from", s->IndexOf('t', 1), 6},
      {"IndexOf from a negative start", s->IndexOf('t', -5), 0},
      {"IndexOf from past the end", s->IndexOf('t', 100), -1},
      {"LastIndexOf", s->LastIndexOf('t'), 24},
      {"LastIndexOf absent", s->LastIndexOf('z'), -1},
      {"FindText", s->FindText("cat", false, false, 0), 4},
      {"FindText from", s->FindText("the", false, false, 1), 9},
      {"FindText ignoring case", s->FindText("CATH", true, false, 0), 13},
      {"FindText with case", s->FindText("CATH", false, false, 0), -1},
      {"FindText whole word skips Cathedral", s->FindText("cat", true, true, 5), -1},
      {"FindText whole word", s->FindText("cat", true, true, 0), 4},
      {"FindText whole word at the end", s->FindText("the", false, true, 20), 24},
      {"FindText empty", s->FindText("", false, false, 0), -1},
      {"FindText start past the end", s->FindText("the", false, false, 50), -1},
      {"FindText negative start", s->FindText("the", false, false, -3), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.found, c.expected);
  }
}

TEST_F(KVStringTest, WholeWordsEndAtBytesBelowZeroDigit) {
  auto s = Str("caf\xC3\xA9 cat9 cat-x");
  EXPECT_EQ(s->FindText("caf", false, true, 0), -1) << "0x80-0xFF bytes are word characters";
  // "caf\xC3\xA9 " is 6 bytes and "cat9 " is 5, so "cat-x" starts at 11.
  EXPECT_EQ(s->FindText("cat", false, true, 0), 11) << "a digit is a word character, '-' is not";
}

TEST_F(KVStringTest, CountRepeatsCountsAdjacentCopies) {
  auto s = Str("ababAB-ab");
  struct Case {
    const char* text;
    int32_t position;
    bool ignoreCase;
    int32_t expected;
  };
  // CountRepeats counts copies that follow each other from exactly the given position. From 0 it
  // finds 2 with case and 3 ignoring case. From 1 it finds 0, since 'b' starts there, and from 7
  // it finds the single copy at the end. An empty text or a position outside the string gives 0.
  const std::vector<Case> cases = {
      {"ab", 0, false, 2}, {"ab", 0, true, 3}, {"ab", 1, false, 0},  {"ab", 7, false, 1},
      {"ab", 8, false, 0}, {"", 0, false, 0},  {"ab", -1, false, 0}, {"ab", 99, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
    EXPECT_EQ(s->CountRepeats(c.text, c.position, c.ignoreCase), c.expected);
  }
}

// ---- copying out ----

TEST_F(KVStringTest, CopyToAndToPascalNeverPassTheirBuffers) {
  auto s = Str("abcdef");
  char small[4] = {'x', 'x', 'x', 'x'};
  // CopyTo writes at most size - 1 bytes plus a 0 and answers the bytes copied, so a 4-byte buffer
  // gets "abc" and 3. A size of 0 or a null buffer copies nothing.
  EXPECT_EQ(s->CopyTo(small, 4), 3);
  EXPECT_STREQ(small, "abc");
  char big[16];
  EXPECT_EQ(s->CopyTo(big, 16), 6);
  EXPECT_STREQ(big, "abcdef");
  EXPECT_EQ(s->CopyTo(big, 0), 0);
  EXPECT_EQ(s->CopyTo(nullptr, 5), 0);

  // A 300-byte text is cut to 255 bytes behind a length byte of 255; the 0xEE set after them shows
  // that byte 256 is never written.
  auto longText = Hold(new KVString(int32_t(300)));
  std::memset(longText->Data(), 'L', 300);
  uint8_t pascal[257];
  pascal[256] = 0xEE;
  longText->ToPascal(pascal);
  EXPECT_EQ(pascal[0], 255);
  EXPECT_EQ(pascal[255], 'L');
  EXPECT_EQ(pascal[256], 0xEE) << "at most 256 bytes";
}

}  // namespace
}  // namespace vorn
