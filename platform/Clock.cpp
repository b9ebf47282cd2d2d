/*
 * Supplies the time through a replaceable process-wide clock. SystemClock reads the machine's
 * steady clock and local time, while ManualClock keeps a settable broken-down time that callers
 * move forward by hand. GetTickCount, _time64 and LocalTimeText all ask whichever clock SetClock
 * last installed. Conversions between broken-down time and seconds since 1970 use plain calendar
 * arithmetic with no time-zone step, so a ManualClock reads back exactly as it was set.
 * AscTimeText and _ctime64 format in the asctime layout.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>

namespace platform {
namespace {

std::shared_ptr<Clock>& Current() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March so that the leap day falls last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Rounds down for negative years too, so that yoe always stays between 0 and 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

// The broken-down time of a count of seconds since 1970-01-01 00:00:00, taken as local time.
std::tm FromSeconds(int64_t seconds) {
  // Splits the count with rounding down, so -1 becomes day -1 at 86399 seconds, which is 23:59:59
  // of the day before.
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = int64_t(yoe) + era * 400 + (m <= 2);
  std::tm t{};
  t.tm_year = int(y - 1900);
  t.tm_mon = int(m) - 1;
  t.tm_mday = int(d);
  t.tm_hour = int(rest / 3600);
  t.tm_min = int(rest / 60 % 60);
  t.tm_sec = int(rest % 60);
  // Day 0 gives (0 + 11) % 7 = 4, Thursday. Adding 11 turns a negative remainder positive: day -1
  // gives (-1 + 11) % 7 = 3, Wednesday.
  t.tm_wday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.tm_yday = int(days - DaysFromCivil(y, 1, 1));
  return t;
}

int64_t ToSeconds(const std::tm& t) {
  return DaysFromCivil(int64_t(t.tm_year) + 1900, unsigned(t.tm_mon + 1), unsigned(t.tm_mday)) * 86400 +
         t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

}  // namespace

uint32_t SystemClock::TickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Milliseconds of the steady clock cut to 32 bits, so the count wraps about every 49.7 days.
  return uint32_t(uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
}

std::tm SystemClock::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

// Starts at one fixed moment, so every run that uses a ManualClock sees the same time.
ManualClock::ManualClock() { SetTime(2011, 9, 12, 9, 41, 7); }

void ManualClock::SetTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // The round trip through seconds carries overflowing fields and fills in the weekday and day of
  // the year: second 75 becomes one minute and 15 seconds.
  time_ = FromSeconds(ToSeconds(t));
}

// A negative count moves the time back; the date rolls across midnight, months and years either
// way.
void ManualClock::AdvanceSeconds(int seconds) { time_ = FromSeconds(ToSeconds(time_) + seconds); }

std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock) {
  auto old = Current();
  // A null clock brings back the system clock; the old one is returned so a caller can restore it.
  Current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
  return old;
}

Clock& CurrentClock() { return *Current(); }

std::string AscTimeText(const std::tm& t) {
  static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? kDays[t.tm_wday] : "???";
  const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? kMonths[t.tm_mon] : "???";
  char text[64];
  // The day of the month is padded to width 3, as asctime does, so a one-digit day leaves two
  // spaces after the month.
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", day, month, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec, 1900 + t.tm_year);
  return text;
}

std::string LocalTimeText() { return AscTimeText(CurrentClock().LocalTime()); }

}  // namespace platform

DWORD GetTickCount() { return platform::CurrentClock().TickCount(); }

__time64_t _time64(__time64_t* out) {
  // Converts the clock's local time to seconds with no zone shift, so what a ManualClock is set to
  // is what this returns.
  const __time64_t now = platform::ToSeconds(platform::CurrentClock().LocalTime());
  if (out != nullptr) *out = now;
  return now;
}

const char* _ctime64(const __time64_t* time) {
  // The runtime refuses times before 1970 and after the year 3000.
  constexpr __time64_t kLatest = 32535215999;
  if (time == nullptr || *time < 0 || *time > kLatest) return nullptr;
  // Each thread has its own buffer, so the pointer stays valid until that thread calls again.
  thread_local std::string text;
  text = platform::AscTimeText(platform::FromSeconds(*time)) + "\n";
  return text.c_str();
}
