// KVString: writing and reading numbers.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/KVString.h"

namespace vorn {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts x to two decimals toward zero. The small allowance keeps values that are two-decimal
// numbers in text (0.29, whose double is 0.28999...) from losing their last cent.
double CutToCents(double x) {
  constexpr double kAllowance = 1e-6;
  // A negative value goes toward zero by ceil: -1.239 gives ceil(-123.900001) = -123, that is
  // -1.23.
  const double cents = x < 0 ? std::ceil(x * 100 - kAllowance) : std::floor(x * 100 + kAllowance);
  return cents / 100;
}

// The digits of the fraction f (0 <= f < 1) scaled to `decimals` places, zero-padded.
std::string FractionDigits(double f, int32_t decimals) {
  int64_t scale = 1;
  for (int32_t i = 0; i < decimals; ++i) scale *= 10;
  // The small addition lifts products that land just below a whole number. The min keeps a
  // fraction near 1 from reaching scale: 0.9999999 with 2 decimals gives 99, not 100.
  const int64_t digits = std::min(int64_t(f * double(scale) + 0.00001), scale - 1);
  std::string text = std::to_string(digits);
  // Leading zeros restore the places: 0.05 with 2 decimals gives 5, written "05".
  return std::string(size_t(decimals) - text.size(), '0') + text;
}

// Inserts "," before every group of three digits of a run of digits.
std::string GroupThousands(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left to write are a multiple of three, so "1234567" becomes
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

void KVString::AppendInt(int32_t value) {
  int64_t v = value;  // the most negative value has no positive int32 counterpart
  // suppressZeros_ stays 1 until the first non-zero digit, so the leading zeros of the ten-place
  // walk are skipped while inner zeros are kept: 1005 gives "1005".
  suppressZeros_ = 1;
  if (v < 0) {
    AppendChar('-');
    v = -v;
  }
  for (int64_t power = 1000000000; power >= 10; power /= 10) {
    char digit = '0';
    // Each digit is found by repeated subtraction of the power; at the 10^9 place at most 2
    // subtractions happen within the int32 range.
    while (v >= power) {
      v -= power;
      ++digit;
    }
    if (digit == '0' && suppressZeros_ == 1) continue;
    AppendChar(digit);
    suppressZeros_ = 0;
  }
  // The last digit is always written, so 0 yields "0".
  AppendChar(char('0' + v));
}

void KVString::AppendHexByte(uint8_t value) {
  const char text[2] = {kHexDigits[value >> 4], kHexDigits[value & 15]};
  AppendBytes(text, 2);
}

void KVString::AppendHex16(uint16_t value) {
  AppendHexByte(uint8_t(value >> 8));
  AppendHexByte(uint8_t(value & 0xFF));
}

void KVString::AppendHex32(uint32_t value) {
  AppendHex16(uint16_t(value >> 16));
  AppendHex16(uint16_t(value & 0xFFFF));
}

void KVString::AppendReal(double x, int32_t decimals) {
  if (std::isnan(x)) x = 0;
  // Clamping also turns infinities into the int32 limits, so the int32 conversion below stays in
  // range.
  x = std::clamp(x, double(INT32_MIN), double(INT32_MAX));
  // The cut happens before formatting, so extra decimals show zeros: 1.23456 with 4 decimals gives
  // "1.2300".
  if (x > -900000 && x < 900000) x = CutToCents(x);
  const double whole = std::trunc(x);
  const int32_t integerPart = int32_t(whole);
  // AppendInt(0) writes no sign, so a value such as -0.5 gets its '-' here and becomes "-0.50".
  if (x < 0 && integerPart == 0) AppendChar('-');
  AppendInt(integerPart);
  decimals = std::min(decimals, 6);
  if (decimals < 1) return;
  AppendChar('.');
  const std::string digits = FractionDigits(std::fabs(x - whole), decimals);
  AppendBytes(digits.data(), int32_t(digits.size()));
}

double KVString::ToDouble() const { return ParseNumber(0, length_); }

double KVString::ParseNumber(int32_t start, int32_t n) const {
  if (start < 0 || start >= length_ || n <= 0) return 0;
  int32_t i = start;
  while (i < length_ && (data_[i] == ' ' || data_[i] == '+')) ++i;
  const bool negative = i < length_ && data_[i] == '-';
  if (negative) ++i;
  // n is counted from after the skipped prefix and sign, and never past the end.
  const int32_t end = i + std::min(n, length_ - i);
  int64_t integer = 0, fraction = 0, divisor = 1;
  bool inFraction = false;
  for (; i < end && data_[i] != 0; ++i) {
    const char c = data_[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (!IsDigit(c)) break;
    if (inFraction) {
      fraction = fraction * 10 + (c - '0');
      divisor *= 10;
      // Example: "12.3456" reads 12 and then 345 over 1000, giving 12.345. A second '.' or any
      // other non-digit stops the reading.
      if (divisor == 1000) break;  // three fraction digits at most
    } else {
      // Saturating at each step keeps integer at or below INT32_MAX, so the next multiplication
      // cannot overflow int64.
      integer = std::min<int64_t>(integer * 10 + (c - '0'), INT32_MAX);
    }
  }
  const double value = double(integer) + double(fraction) / double(divisor);
  return negative ? -value : value;
}

bool KVString::IsNumber(bool allowPoint) const {
  // A lone "-" has no digit and answers false, as does "." with allowPoint; "-.5" is accepted.
  int32_t i = (length_ > 0 && data_[0] == '-') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < length_; ++i) {
    if (IsDigit(data_[i])) {
      digit = true;
    } else if (data_[i] == '.' && allowPoint && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

void KVString::FormatNumber(int32_t flags, int32_t* nonNegativeMark, int32_t* negativeMark) {
  KVString* plain = new KVString;
  plain->AppendReal(ToDouble(), 2);
  std::string number(plain->Data(), size_t(plain->Length()));
  plain->Release();
  const bool negative = !number.empty() && number[0] == '-';
  if (negative) number.erase(0, 1);
  const size_t point = number.find('.');
  std::string whole = number.substr(0, point);
  const std::string cents = point == std::string::npos ? "" : number.substr(point);
  if (flags & kFormatThousands) whole = GroupThousands(whole);

  std::string out;
  // With the thousands, parentheses and dollar flags, "-1234.50" becomes "($1,234.50)"; the plus
  // sign is used only for non-negative values.
  if (negative) {
    out = (flags & kFormatParentheses) ? "(" : "-";
  } else if (flags & kFormatPlus) {
    out = "+";
  }
  if (flags & kFormatDollar) out += "$";
  out += whole;
  if (!(flags & kFormatNoDecimals)) out += cents;
  if (flags & kFormatPercent) out += "%";
  if (negative && (flags & kFormatParentheses)) out += ")";
  if (nonNegativeMark != nullptr) *nonNegativeMark = negative ? 0 : (flags & kFormatPositiveMark);
  if (negativeMark != nullptr) *negativeMark = negative ? (flags & kFormatNegativeMark) : 0;
  Clear();
  AppendBytes(out.data(), int32_t(out.size()));
}

}  // namespace vorn
