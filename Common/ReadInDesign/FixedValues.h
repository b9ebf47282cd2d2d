// Conversions of the doubles read from a document into the 32-bit values that records and the
// host take. A double from a file may be anything (not a number, infinite, far out of range), so
// every conversion to an integer goes through these instead of a plain cast.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorn {

constexpr double kFixedUnit = 65536.0;  // 1 pt (or 100 %) in 16.16

// Truncates toward zero; not a number gives 0, values beyond the int32 range give its ends.
inline int32_t TruncToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// A value in points (or a fraction of 1) as a truncated 16.16 value.
inline int32_t ToFixed16(double v) { return TruncToInt32(v * kFixedUnit); }

}  // namespace vorn
