// Calendar dates and the runtime's local-time text.
#include <gtest/gtest.h>

#include <memory>

#include "KVTestSupport.h"
#include "framework/KVDate.h"
#include "platform/Clock.h"

namespace vorn {
namespace {

using test::Hold;
using test::Text;

// Installs a manual clock at a given local time for the test's scope.
class ClockAt {
 public:
  // SetClock installs the manual clock and returns the one it replaces, which the destructor puts
  // back, so tests cannot leak a fake time into each other.
  ClockAt(int year, int month, int day, int hour = 10, int minute = 0, int second = 0) {
    auto clock = std::make_shared<platform::ManualClock>();
    clock->SetTime(year, month, day, hour, minute, second);
    previous_ = platform::SetClock(clock);
  }
  ~ClockAt() { platform::SetClock(previous_); }

 private:
  std::shared_ptr<platform::Clock> previous_;
};

TEST(KVDateTest, TodayIsReadFromTheLocalTimeTextWithAOneDigitDay) {
  ClockAt clock(2009, 3, 2, 10, 5, 9);
  // The time text has the fixed asctime layout, where a one-digit day is padded with a space ("Mar
  // 2"); Now must read the day across that extra space.
  auto text = Hold(CurrentTimeText(nullptr));
  EXPECT_EQ(Text(text.get()), "Mon Mar  2 10:05:09 2009") << "the line break is removed";
  auto today = Hold(KVDate::Now());
  EXPECT_EQ(today->day, 2);
  EXPECT_EQ(today->month, 3);
  EXPECT_EQ(today->year, 2009);
  // Weekdays run from Monday as 1; this date is a Monday.
  EXPECT_EQ(today->weekday, 1);
  // Text(true) writes the month by its short name, Text(false) as a number, both as day/month/year
  // without padding.
  EXPECT_EQ(Text(Hold(today->Text(true)).get()), "2/Mar/2009");
  EXPECT_EQ(Text(Hold(today->Text(false)).get()), "2/3/2009");
}

TEST(KVDateTest, TwoDigitDaysAndEveryMonthAndWeekdayName) {
  struct Case {
    int year, month, day;
    int weekday;
  };
  // One date per weekday numbering case: a Sunday gives 7, a Friday 5, a leap day that fell on a
  // Wednesday 3 and a Saturday 6, so Sunday is 7 rather than 0.
  const Case cases[] = {{2011, 1, 16, 7}, {2010, 12, 31, 5}, {2012, 2, 29, 3}, {1999, 7, 24, 6}};
  for (const Case& c : cases) {
    ClockAt clock(c.year, c.month, c.day);
    auto date = Hold(KVDate::Now());
    EXPECT_EQ(date->day, c.day);
    EXPECT_EQ(date->month, c.month);
    EXPECT_EQ(date->year, c.year);
    EXPECT_EQ(date->weekday, c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(KVDateTest, TheTimeValueComesOutInItsLowBits) {
  ClockAt clock(1970, 1, 2, 0, 0, 1);
  int32_t time = 0;
  Hold(CurrentTimeText(&time));
  // One day and one second after the epoch in local time: 86400 + 1 = 86401.
  EXPECT_EQ(time, 86401);
}

TEST(KVDateTest, MonthNamesOutsideTheYearFallBackToJanuary) {
  // 0, 13 and -4 are outside 1..12 and are written as Jan, like 1 itself.
  for (int32_t month : {0, 1, 13, -4}) {
    auto date = Hold(new KVDate(month, 9, 2020));
    EXPECT_EQ(Text(Hold(date->Text(true)).get()), "9/Jan/2020") << month;
  }
  auto december = Hold(new KVDate(12, 1, 2020));
  EXPECT_EQ(Text(Hold(december->Text(true)).get()), "1/Dec/2020");
}

TEST(KVDateTest, DaysInMonthUseDivisibilityByFourAlone) {
  auto date = Hold(new KVDate);
  const struct {
    int32_t year;
    int32_t february;
  } years[] = {{2000, 29}, {2008, 29}, {2009, 28}, {1900, 29}};
  for (const auto& y : years) {
    date->year = y.year;
    EXPECT_EQ(date->DaysInMonth(2), y.february) << y.year;
  }
  EXPECT_EQ(date->DaysInMonth(4), 30);
  EXPECT_EQ(date->DaysInMonth(11), 30);
  EXPECT_EQ(date->DaysInMonth(12), 31);
}

TEST(KVDateTest, AddingDaysCrossesAMonthAndAYearEnd) {
  auto date = Hold(new KVDate(12, 30, 2009));
  date->weekday = 3;
  // Trace: Dec 31, Jan 1, 2, 3, 4 crosses both the month and the year; the weekday goes 3 + 5 = 8,
  // which wraps to 1.
  date->AddDays(5);
  EXPECT_EQ(date->day, 4);
  EXPECT_EQ(date->month, 1);
  EXPECT_EQ(date->year, 2010);
  EXPECT_EQ(date->weekday, 1);
  // A negative count leaves day, month and year as they are.
  date->AddDays(-3);  // not defined backwards: unchanged
  EXPECT_EQ(date->day, 4);
  auto february = Hold(new KVDate(2, 27, 2008));
  // 2008 is divisible by four, so 27 + 2 stays in February as the 29th.
  february->AddDays(2);
  EXPECT_EQ(february->day, 29);
  EXPECT_EQ(february->month, 2);
}

TEST(KVDateTest, EightDigitsGiveYearMonthAndDay) {
  auto date = Hold(new KVDate("20090302"));
  EXPECT_EQ(date->year, 2009);
  EXPECT_EQ(date->month, 3);
  EXPECT_EQ(date->day, 2);
  // Building from digits sets the year, month and day only; the weekday stays 0.
  EXPECT_EQ(date->weekday, 0);
  auto shortText = Hold(new KVDate("2009"));
  EXPECT_EQ(shortText->year, 2009);
  // With only four digits the year is read and the month is left at 0.
  EXPECT_EQ(shortText->month, 0);
}

}  // namespace
}  // namespace vorn
