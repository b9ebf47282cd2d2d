// KVString: numbers read from and written into the text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/KVString.h"
#include "kv/KVTestSupport.h"

namespace vorn {
namespace {

using test::Hold;
using test::Str;
using test::Text;

struct ParseCase {
  std::string text;
  int32_t start;
  int32_t n;  // -1: the whole length
  double expected;
};

TEST(KVStringNumbersTest, ParseNumberReadsAtMostThreeFractionDigitsInsideTheText) {
  // At most three fraction digits are read and the rest are dropped without rounding, so 12.3456
  // gives 12.345. A second point ends the number. A sign may be followed by a blank, and text with
  // no digits gives 0.
  const std::vector<ParseCase> cases = {
      {" +12.3456", 0, -1, 12.345},
      {"-0.5", 0, -1, -0.5},
      {"7.", 0, -1, 7},
      {"1.2.3", 0, -1, 1.2},
      {"abc", 0, -1, 0},
      {".5", 0, -1, 0.5},
      {"1.05", 0, -1, 1.05},
      {"-3.14159", 0, -1, -3.141},
      {"+ 5", 0, -1, 5},
      {"12345", 0, 3, 123},  // n counts the characters scanned
      {"   42", 0, 2, 42},   // skipped blanks do not count
      {"x123", 1, 99, 123},  // n beyond the text stops at its end
      {"123", -1, 3, 0},     // start outside the text
      {"123", 3, 1, 0},
      {"123", 0, 0, 0},
      {std::string("1\0002", 3), 0, -1, 1},  // a 0 ends the scan
      {"99999999999", 0, -1, 2147483647},    // the integer part stops growing
      {"-99999999999.5", 0, -1, -2147483647.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Built from bytes with an explicit size, so the case with an embedded 0 keeps the bytes after
    // it.
    auto s = Hold(new KVString(static_cast<const void*>(c.text.data()), int32_t(c.text.size())));
    // The integer part stops at 2147483647, while the fraction is still added, as the
    // -99999999999.5 case expects.
    const double v = c.n < 0 ? s->ToDouble() : s->ParseNumber(c.start, c.n);
    EXPECT_DOUBLE_EQ(v, c.expected);
  }
}

TEST(KVStringNumbersTest, AppendIntWritesEveryInt32) {
  struct Case {
    int32_t value;
    const char* text;
  };
  // Includes the int32 minimum, which has no positive int32 counterpart, to check that its sign
  // and every digit are written.
  const std::vector<Case> cases = {
      {0, "0"},
      {7, "7"},
      {100, "100"},
      {-45, "-45"},
      {1000000000, "1000000000"},
      {2147483647, "2147483647"},
      {std::numeric_limits<int32_t>::min(), "-2147483648"},
  };
  for (const auto& c : cases) {
    auto s = Str("n=");
    s->AppendInt(c.value);
    EXPECT_EQ(Text(s.get()), std::string("n=") + c.text);
  }
}

TEST(KVStringNumbersTest, AppendRealCutsToCentsAndWritesTheAskedDecimals) {
  struct Case {
    double x;
    int32_t decimals;
    const char* text;
  };
  // A value is cut, not rounded, and then padded with zeros up to the asked decimals, six at most;
  // a negative count acts as 0. 3.14159 with 4 decimals gives 3.1400, while 1234567.891 keeps its
  // third decimal. Huge values and infinity are clamped to the int32 range, and NaN writes 0.
  const std::vector<Case> cases = {
      {1.5, 2, "1.50"},
      {0.29, 2, "0.29"},       // its double is 0.28999...: the cut keeps the cent
      {-0.5, 2, "-0.50"},      // "-" although the integer part is 0
      {-0.001, 2, "0.00"},     // cut to zero: no sign
      {3.14159, 4, "3.1400"},  // cut to two decimals first
      {-7.999, 2, "-7.99"},
      {1234567.891, 3, "1234567.891"},  // large values keep their decimals
      {2.5, 0, "2"},
      {2.5, -1, "2"},
      {2.5, 9, "2.500000"},  // six at most
      {1e12, 1, "2147483647.0"},
      {-1e12, 0, "-2147483648"},
      {std::nan(""), 2, "0.00"},
      {std::numeric_limits<double>::infinity(), 1, "2147483647.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Str("");
    s->AppendReal(c.x, c.decimals);
    EXPECT_EQ(Text(s.get()), c.text);
  }
}

TEST(KVStringNumbersTest, FormatNumberDecoratesTheTextsOwnNumber) {
  struct Case {
    const char* text;
    int32_t flags;
    const char* result;
  };
  // FormatNumber parses the string's own text and rewrites it, with two decimals unless
  // kFormatNoDecimals is set. Parentheses take the place of the minus sign, and plus is only
  // written for values that are not negative, so "-3" gives "-$3.00". Text with no number becomes
  // 0.00.
  const std::vector<Case> cases = {
      {"1234567.5", kFormatThousands, "1,234,567.50"},
      {"123", kFormatThousands, "123.00"},
      {"1000", kFormatThousands, "1,000.00"},
      {"-1234.5", kFormatThousands | kFormatParentheses, "(1,234.50)"},
      {"-1234.5", 0, "-1234.50"},
      {"12", kFormatPlus | kFormatDollar, "+$12.00"},
      {"-3", kFormatDollar | kFormatPlus, "-$3.00"},
      {"99.999", kFormatNoDecimals | kFormatPercent, "99%"},
      {"-5", kFormatParentheses | kFormatPercent, "(5.00%)"},
      {"0", kFormatPlus, "+0.00"},
      {"abc", 0, "0.00"},
      {"99999999999999", kFormatThousands | kFormatDollar | kFormatPercent | kFormatPlus,
       "+$2,147,483,647.00%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Str(c.text);
    s->FormatNumber(c.flags, nullptr, nullptr);
    EXPECT_EQ(Text(s.get()), c.result);
  }
}

TEST(KVStringNumbersTest, FormatNumberHandsBackTheMarkOfTheValuesSign) {
  const int32_t flags = kFormatPositiveMark | kFormatNegativeMark;
  struct Case {
    const char* text;
    int32_t flags;
    int32_t nonNegative, negative;
  };
  // A mark comes back only when its flag was asked for and the value's sign matches, otherwise 0;
  // zero counts as non-negative. The outputs start at -1, so the checks show they are always
  // written.
  const std::vector<Case> cases = {
      {"1", flags, kFormatPositiveMark, 0},  {"0", flags, kFormatPositiveMark, 0},
      {"-1", flags, 0, kFormatNegativeMark}, {"-1", kFormatPositiveMark, 0, 0},
      {"1", kFormatNegativeMark, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Str(c.text);
    int32_t nonNegative = -1, negative = -1;
    s->FormatNumber(c.flags, &nonNegative, &negative);
    EXPECT_EQ(nonNegative, c.nonNegative);
    EXPECT_EQ(negative, c.negative);
  }
}

TEST(KVStringNumbersTest, IsNumberNeedsADigitAndAtMostOnePoint) {
  struct Case {
    const char* text;
    bool allowPoint;
    bool expected;
  };
  // IsNumber needs at least one digit. A leading '-' is accepted, but a leading '+' or blank is
  // not, and a point is accepted only with allowPoint and at most once, so "-.5" passes.
  const std::vector<Case> cases = {
      {"", true, false},     {"123", false, true}, {"-12", false, true},   {"-", true, false},
      {"1.5", false, false}, {"1.5", true, true},  {"1.2.3", true, false}, {".", true, false},
      {"-.5", true, true},   {"1a", true, false},  {"+1", true, false},    {" 1", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.allowPoint ? " with point" : ""));
    EXPECT_EQ(Str(c.text)->IsNumber(c.allowPoint), c.expected);
  }
}

}  // namespace
}  // namespace vorn
