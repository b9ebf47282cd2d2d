// KVDate: a calendar date of the KV class family, and the runtime's local-time text it is read
// from.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/KVString.h"

namespace vorn {

class KVDate : public KVObject {
 public:
  // No values set (all 0).
  KVDate() = default;
  KVDate(int32_t month, int32_t day, int32_t year);
  // Eight digits: the year over four characters, then the month and the day over two each.
  explicit KVDate(const char* digits);
  // Today, read from the runtime's local-time text (CurrentTimeText).
  static KVDate* Now();
  // The date of a local-time text such as "Mon Mar  2 10:00:00 2009".
  static KVDate* FromTimeText(const KVString* text);

  // Day "/" month "/" year: the month as its three-letter English name with the flag (any value
  // outside 2..12 gives "Jan"), else as its number. A new string; the caller releases it.
  KVString* Text(bool monthName) const;
  // Days in a month of this date's year: February has 29 when the year divides by 4.
  int32_t DaysInMonth(int32_t month) const;
  // Moves on by n >= 0 days, crossing at most one month end (negative n does nothing).
  void AddDays(int32_t n);

  int32_t day = 0;      // 1..31
  int32_t month = 0;    // 1..12
  int32_t year = 0;     // full year
  int32_t weekday = 0;  // Monday 1 .. Sunday 7; 0 when the source gives none

 protected:
  ~KVDate() override = default;
};

// The runtime's local-time text of now without its line breaks ("Mon Mar  2 10:00:00 2009"), a
// new string; the low 32 bits of the time value go to *time when it is given.
KVString* CurrentTimeText(int32_t* time);

}  // namespace vorn
