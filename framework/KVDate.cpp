/*
 * Holds a calendar date of day, month, year and a 1..7 weekday, built from literal values, an
 * eight-digit text or a C-library time text. FromTimeText reads the time text field by field and
 * trims each field off the front in turn. Text and AddDays work on the stored fields only.
 */
#include "framework/KVDate.h"

#include "platform/Clock.h"

namespace vorn {

namespace {

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday has no entry: LeadingName's fallback gives it 7.
constexpr const char* kWeekdayNames[6] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Removes the text up to and including its first blank at or after from (nothing without one).
void DropThroughBlank(KVString* text, int32_t from) {
  const int32_t blank = text->IndexOf(' ', from);
  if (blank >= 0) text->DeleteRange(0, blank + 1);
}

// 1-based position of the name the text starts with (ignoring case), or fallback.
int32_t LeadingName(const KVString* text, const char* const* names, int32_t count, int32_t fallback) {
  for (int32_t i = 0; i < count; ++i) {
    if (text->StartsWith(names[i], true)) return i + 1;
  }
  return fallback;
}

}  // namespace

KVDate::KVDate(int32_t m, int32_t d, int32_t y) : day(d), month(m), year(y) {}

KVDate::KVDate(const char* digits) {
  KVString* text = new KVString(digits);
  // The digits are read as year in the first four, month in the next two and day in the last two.
  year = int32_t(text->ParseNumber(0, 4));
  month = int32_t(text->ParseNumber(4, 2));
  day = int32_t(text->ParseNumber(6, 2));
  text->Release();
}

KVDate* KVDate::Now() {
  KVString* text = CurrentTimeText(nullptr);
  KVDate* date = FromTimeText(text);
  text->Release();
  return date;
}

KVDate* KVDate::FromTimeText(const KVString* source) {
  KVDate* date = new KVDate;
  KVString* text = new KVString;
  text->AppendString(source);
  date->weekday = LeadingName(text, kWeekdayNames, 6, 7);
  DropThroughBlank(text, 0);
  // Only eleven names are searched; December comes from the fallback 12.
  date->month = LeadingName(text, kMonthNames, 11, 12);
  DropThroughBlank(text, 1);  // the blank that pads a one-digit day stays
  date->day = int32_t(text->ParseNumber(0, 2));
  // Searching from 1 skips a leading pad blank. For example, with " 5 ..." the blank at index 2 is
  // found, so " 5 " is removed together.
  DropThroughBlank(text, 1);  // the day
  DropThroughBlank(text, 1);  // the time
  // After the time field is removed only the year remains.
  date->year = int32_t(text->ToDouble());
  text->Release();
  return date;
}

KVString* KVDate::Text(bool monthName) const {
  KVString* text = new KVString;
  text->AppendInt(day);
  text->AppendChar('/');
  if (monthName) {
    // Month 1 and out-of-range months both use "Jan".
    text->Append(month >= 2 && month <= 12 ? kMonthNames[month - 1] : kMonthNames[0]);
  } else {
    text->AppendInt(month);
  }
  text->AppendChar('/');
  text->AppendInt(year);
  return text;
}

int32_t KVDate::DaysInMonth(int32_t m) const {
  if (m == 4 || m == 6 || m == 9 || m == 11) return 30;
  // Every year divisible by 4 counts as a leap year here.
  if (m == 2) return year % 4 == 0 ? 29 : 28;
  return 31;
}

void KVDate::AddDays(int32_t n) {
  if (n < 0) return;
  day += n;
  const int32_t length = DaysInMonth(month);
  if (day > length) {
    // One month's length is subtracted once, then the month wraps past 12 into the next year.
    day -= length;
    if (++month > 12) {
      month -= 12;
      ++year;
    }
  }
  weekday += n;
  // The weekday wraps within 1..7. For example, 6 + 3 = 9 gives (8 % 7) + 1 = 2.
  if (weekday > 7) weekday = (weekday - 1) % 7 + 1;
}

KVString* CurrentTimeText(int32_t* time) {
  __time64_t now = 0;
  _time64(&now);
  // Only the low 32 bits of the 64-bit time are kept.
  if (time != nullptr) *time = int32_t(uint32_t(uint64_t(now)));
  KVString* text = new KVString(_ctime64(&now));
  // The C-library time text ends with a newline, which is removed here.
  for (int32_t at = text->IndexOf('\n'); at >= 0; at = text->IndexOf('\n')) text->DeleteRange(at, 1);
  return text;
}

}  // namespace vorn
