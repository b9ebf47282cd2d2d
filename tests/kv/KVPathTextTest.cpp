// The file-name convention: 8-bit paths in UTF-8, names as UTF-16 units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Encodings.h"
#include "framework/KVPathText.h"
#include "framework/KVString.h"
#include "framework/TextRec.h"
#include "kv/KVTestSupport.h"

namespace vorn {
namespace {

std::u16string Units(const std::string& path) {
  // As many units as bytes is always enough: a 4-byte sequence gives two units, and each other
  // character or escaped byte gives at most one.
  std::u16string units(path.size(), u'\0');
  units.resize(
      size_t(PathBytesToUnits(path.data(), int32_t(path.size()), units.data(), int32_t(units.size()))));
  return units;
}

TEST(KVPathTextTest, NamesConvertBothWaysThroughUtf8) {
  struct Case {
    std::string path;
    std::u16string units;
  };
  const std::vector<Case> cases = {
      {"C:\\Jobs\\plain.indd", u"C:\\Jobs\\plain.indd"},
      {"C:\\Jobs\\Café.indd", u"C:\\Jobs\\Caf\u00E9.indd"},
      {"C:\\Jobs\\日本語.indd", u"C:\\Jobs\\\u65E5\u672C\u8A9E.indd"},
      {"\xF0\x9F\x93\x84.indd", u"\U0001F4C4.indd"},  // outside the BMP: a surrogate pair
      {"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Units(c.path), c.units);
    EXPECT_EQ(PathUnitsToText(c.units.data(), int32_t(c.units.size())), c.path);
  }
}

TEST(KVPathTextTest, BytesThatAreNotUtf8SurviveTheRoundTrip) {
  const std::vector<std::string> paths = {
      "Caf\xE9.indd",      // Latin-1 byte
      "\xC3",              // a sequence cut short
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "a\x80\xFF"
      "b",
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(testing::PrintToString(p));
    const std::u16string u = Units(p);
    // None of these inputs may come out as a unit between 0xD800 and 0xDC7F; each invalid byte
    // must still come back exactly as it went in.
    for (char16_t unit : u) EXPECT_FALSE(unit >= 0xD800 && unit <= 0xDC7F) << "only escaped bytes are lone";
    EXPECT_EQ(PathUnitsToText(u.data(), int32_t(u.size())), p);
  }
  // Lone surrogates that did not come from escaped bytes cannot be written as they are; each is
  // replaced by EF BF BD, the UTF-8 of U+FFFD.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
  EXPECT_EQ(PathUnitsToText(lone, 4),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(KVPathTextTest, ConversionsStopAtWholeCharactersWhenTheRoomEnds) {
  const std::string emoji = "\xF0\x9F\x93\x84x";
  char16_t units[2] = {0, 0};
  // Returns the number of units written; with room for one, the emoji's pair does not fit and
  // nothing is written rather than half a pair.
  EXPECT_EQ(PathBytesToUnits(emoji.data(), int32_t(emoji.size()), units, 1), 0) << "the pair does not fit";
  // Two units hold the pair exactly, so the trailing 'x' is left out.
  EXPECT_EQ(PathBytesToUnits(emoji.data(), int32_t(emoji.size()), units, 2), 2);
  EXPECT_EQ(PathBytesToUnits(nullptr, 3, units, 2), 0);

  const std::u16string name = u"\u65E5\u672Cab";  // 3 + 3 + 1 + 1 bytes
  char buffer[8];
  // 3 + 3 + 1 bytes and the terminator fill 8; 'b' does not fit, so -1 is returned and the buffer
  // holds the whole characters that fit.
  EXPECT_EQ(PathUnitsToBytes(name.data(), 4, buffer, 8), -1);
  EXPECT_STREQ(buffer,
               "\xE6\x97\xA5\xE6\x9C\xAC"
               "a");
  char exact[9];
  // With room for the terminator all 8 bytes are written and their count returned.
  EXPECT_EQ(PathUnitsToBytes(name.data(), 4, exact, 9), 8);
  EXPECT_STREQ(exact, "日本ab");
  // No room at all gives -1.
  EXPECT_EQ(PathUnitsToBytes(name.data(), 4, exact, 0), -1);
}

TEST(KVPathTextTest, AStringTakesANameAsItsPathBytes) {
  const std::u16string name = u"Caf\u00E9 \u65E5.indd";
  auto s = test::Str("C:\\");
  // The units are converted to UTF-8 and appended after the existing text.
  s->AppendPathUnits(name.data(), int32_t(name.size()));
  EXPECT_EQ(test::Text(s.get()), "C:\\Café 日.indd");
}

TEST(KVPathTextTest, TextRecordsHoldFileNamesAsUtf16) {
  struct Case {
    std::string path;
    std::u16string units;
  };
  const std::vector<Case> cases = {
      {"C:\\Jobs\\Café.indd", u"C:\\Jobs\\Caf\u00E9.indd"},
      {"C:\\Jobs\\日本語.indd", u"C:\\Jobs\\\u65E5\u672C\u8A9E.indd"},
      {"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TextRec rec;
    rec.encoding = 1280;
    TextRecFromPath(&rec, c.path.c_str());
    EXPECT_EQ(std::u16string(rec.units, size_t(rec.count)), c.units);
    // The units are terminated with a zero after count.
    EXPECT_EQ(rec.units[rec.count], 0);
    // The record's encoding field is left as it was set; file names are always written as UTF-16.
    EXPECT_EQ(rec.encoding, 1280) << "the encoding does not concern file names";
    char buffer[kTextBytesBufferSize];
    // The way back returns the byte count, without the terminator.
    EXPECT_EQ(TextRecToPath(&rec, buffer, sizeof buffer), int32_t(c.path.size()));
    EXPECT_EQ(buffer, c.path);
  }
}

TEST(KVPathTextTest, TextRecordConversionsKeepToTheirRoom) {
  TextRec rec{};
  const std::string longPath(2000, 'p');
  TextRecFromPath(&rec, longPath.c_str());
  // A path longer than the record holds is cut to kTextRecMaxConverted units.
  EXPECT_EQ(rec.count, kTextRecMaxConverted);
  // A null path empties the record.
  TextRecFromPath(&rec, nullptr);
  EXPECT_EQ(rec.count, 0);

  TextRecSet(&rec, u"\u65E5\u672C", 2, 0);
  char small[4];
  // The first character's 3 bytes and the terminator fill 4; the second does not fit, so -1.
  EXPECT_EQ(TextRecToPath(&rec, small, sizeof small), -1);
  EXPECT_STREQ(small, "\xE6\x97\xA5");
  rec.count = 5000;  // a damaged count reads as the most the record holds
  std::vector<char> big(4 * kTextRecStorage);
  // The count is limited to the record's storage before converting, so the two set characters (6
  // bytes) at least come out.
  EXPECT_GE(TextRecToPath(&rec, big.data(), int32_t(big.size())), 6);
  // A null record writes an empty string and returns 0.
  EXPECT_EQ(TextRecToPath(nullptr, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

}  // namespace
}  // namespace vorn
