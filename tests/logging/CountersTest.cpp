/*
 * Checks the named counters and timers, the 17 ms tick clock they read, and the text form of
 * elapsed times. The fixture's clock_ is set by hand, so each reading is known. Timers add each
 * run's ticks to one total per name until ResetCounters clears counters and timers alike.
 * StopTimer either returns the elapsed text of the current run or writes it into a buffer. The
 * last tests cover LanguageName's table of host language codes and its decimal fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/logging/LogFixture.h"

namespace vorn::test {
namespace {

using Counters = LogFolderTest;

// IncrementCounter returns the count after the increment, so a name's first call gives 1; a name
// never incremented reads 0.
TEST_F(Counters, CountByNameUntilReset) {
  EXPECT_EQ(IncrementCounter("readPage"), 1);
  EXPECT_EQ(IncrementCounter("readPage"), 2);
  EXPECT_EQ(IncrementCounter("ReadPage"), 1);  // names are case-sensitive
  EXPECT_EQ(CounterValue("fixChains"), 0);
  ResetCounters();
  EXPECT_EQ(IncrementCounter("readPage"), 1);
}

// Ticks17 is the millisecond count divided by 17 with the remainder dropped: 33 ms gives 1 and 34
// ms gives 2. The largest count divides without overflow.
TEST_F(Counters, TicksAreMillisecondsDividedBy17) {
  clock_->SetTick(33);
  EXPECT_EQ(Ticks17(), 1u);
  clock_->SetTick(34);
  EXPECT_EQ(Ticks17(), 2u);
  clock_->SetTick(0xFFFFFFFFu);
  EXPECT_EQ(Ticks17(), 0xFFFFFFFFu / 17u);
}

// A stop without a start measures from tick 0 and adds to the total but counts no run, because
// runs are counted by StartTimer.
TEST_F(Counters, TimerNeverStartedMeasuresFromTickZero) {
  clock_->SetTick(100 * 17);
  EXPECT_EQ(StopTimer("Conversion"), "00:00:01..680ms");  // 100 ticks: 1 s and 40 ticks of 17 ms
  EXPECT_EQ(TimerTotal("Conversion"), 100);
  EXPECT_EQ(TimerRuns("Conversion"), 0);
}

// The first run lasts 60 ticks (1 s) and the second 30 ticks (510 ms). The 500 ticks between runs
// are not counted, so the total is 90. After a reset, a start counts one run with a total of 0.
TEST_F(Counters, LaterRunsAddToTheSameTotalUntilReset) {
  clock_->SetTick(1000 * 17);
  StartTimer("Conversion");
  clock_->AdvanceTick(60 * 17);
  EXPECT_EQ(StopTimer("Conversion"), "00:00:01..00ms");
  clock_->AdvanceTick(500 * 17);
  StartTimer("Conversion");
  clock_->AdvanceTick(30 * 17);
  char text[kTimerTextSize];
  StopTimer("Conversion", text);
  EXPECT_STREQ(text, "00:00:00..510ms");
  EXPECT_EQ(TimerRuns("Conversion"), 2);
  EXPECT_EQ(TimerTotal("Conversion"), 90);

  ResetCounters();
  StartTimer("Conversion");
  EXPECT_EQ(TimerRuns("Conversion"), 1);
  EXPECT_EQ(TimerTotal("Conversion"), 0);
}

TEST_F(Counters, ElapsedTimeSurvivesTheTickCountWrapping) {
  clock_->SetTick(0xFFFFFFFFu - 17 * 10);
  StartTimer("t");
  clock_->AdvanceTick(17 * 30);  // the millisecond count wraps past 2^32
  const std::string text = StopTimer("t");
  // The 17 ms ticks before and after the wrap do not line up exactly: 30 or 31 ticks.
  EXPECT_TRUE(text == "00:00:00..510ms" || text == "00:00:00..527ms") << text;
}

struct ElapsedCase {
  uint32_t ticks;
  const char* text;
};

class ElapsedTimes : public ::testing::TestWithParam<ElapsedCase> {};

// Sixty ticks make a second, and the leftover ticks are printed times 17 ms, so 59 ticks give 1003
// ms without carrying into seconds. Hours do not wrap into days: 0xFFFFFFFF ticks are 71582788 s
// with 15 ticks over, which is 19884 h 6 min 28 s and 255 ms.
TEST_P(ElapsedTimes, ArePrintedAsHoursMinutesSecondsAndMilliseconds) {
  EXPECT_EQ(ElapsedTimeText(GetParam().ticks), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, ElapsedTimes,
                         ::testing::Values(ElapsedCase{0, "00:00:00..00ms"}, ElapsedCase{1, "00:00:00..17ms"},
                                           ElapsedCase{59, "00:00:00..1003ms"},
                                           ElapsedCase{60, "00:00:01..00ms"},
                                           ElapsedCase{3600, "00:01:00..00ms"},
                                           ElapsedCase{3661 * 60, "01:01:01..00ms"},
                                           ElapsedCase{0xFFFFFFFFu, "19884:06:28..255ms"}));

// Codes 0 to 25 index the table in order.
TEST(LanguageName, CoversTheHostLanguageTable) {
  const char* const expected[26] = {"English(US)", "French",         "English(Britain)",
                                    "German",      "Italian",        "Netherlands",
                                    "Flemish",     "Swedish",        "Spanish(Spain)",
                                    "Denmark",     "Portugal",       "FrCanada",
                                    "Norway",      "Hebrew(Israel)", "Japanese",
                                    "Australian",  "Arabic",         "Finnish",
                                    "FrSwiss",     "GrSwiss",        "Greek",
                                    "Iceland",     "Malta",          "Cyprus",
                                    "Turkish",     "YugoCroatian"};
  for (int code = 0; code < 26; ++code) EXPECT_STREQ(LanguageName(code), expected[code]) << code;
}

// Any other code, whether negative or past the table, prints as its decimal value, with INT32_MIN
// printed in full.
TEST(LanguageName, OtherCodesAreDecimalText) {
  EXPECT_STREQ(LanguageName(26), "26");
  EXPECT_STREQ(LanguageName(-1), "-1");
  EXPECT_STREQ(LanguageName(70), "70");
  EXPECT_STREQ(LanguageName(INT32_MIN), "-2147483648");
}

}  // namespace
}  // namespace vorn::test
