/*
 * Keeps named counters and timers in process-wide maps keyed by name, where a name gets 0 the
 * first time it is used, so even reading a name adds it. IncrementCounter and CounterValue use one
 * table. StartTimer clears a timer's total and run count on its first start, then counts the run
 * and stores the start tick. StopTimer adds the ticks since that start to the total and returns
 * them as text. A tick is GetTickCount divided by 17, so the count wraps back to 0 after
 * 252645135. ResetCounters empties every table.
 */
#include "Common/dbgLogger/NamedCounters.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/Clock.h"

namespace vorn {
namespace {

// A name's value; a name not in the table is added with 0 when first read.
using NameTable = std::map<std::string, int32_t, std::less<>>;

// The timer tables share names: one name's run count, state, total and start tick belong together.
struct CounterTables {
  NameTable counter;  // count per name
  NameTable runs;     // starts of a timer since its state was cleared
  NameTable state;    // kStarted once a timer has been started
  NameTable total;    // ticks accumulated over the runs
  NameTable start;    // tick of the last start
};

// Any other state, including the 0 of a new name, makes the next StartTimer clear the timer's
// total and runs.
constexpr int32_t kStarted = 34;

CounterTables& Tables() {
  static CounterTables tables;
  return tables;
}

// A null name shares the "" slot. A missing name is added with 0.
int32_t& Slot(NameTable& table, const char* name) { return table[name != nullptr ? name : ""]; }

// Counts wrap around instead of overflowing.
int32_t Add(int32_t a, uint32_t b) { return int32_t(uint32_t(a) + b); }

// The tick count wraps with the millisecond count: after 0xFFFFFFFF / 17 comes 0.
constexpr uint64_t kTickModulus = uint64_t(0xFFFFFFFFu / 17u) + 1;

// For example, start 252645130 and now 4 give 4 + 252645136 - 252645130 = 10 ticks.
uint32_t TicksBetween(uint32_t start, uint32_t now) {
  if (now >= start || start >= kTickModulus) return now - start;
  return uint32_t(uint64_t(now) + kTickModulus - start);
}

}  // namespace

int32_t IncrementCounter(const char* name) {
  int32_t& count = Slot(Tables().counter, name);
  count = Add(count, 1);
  return count;
}

int32_t CounterValue(const char* name) { return Slot(Tables().counter, name); }

void StartTimer(const char* name) {
  CounterTables& t = Tables();
  int32_t& state = Slot(t.state, name);
  // The state is never cleared except by ResetCounters, so only the first start resets; later
  // starts add runs to the same total.
  if (state != kStarted) {
    Slot(t.total, name) = 0;
    Slot(t.runs, name) = 0;
  }
  state = kStarted;
  int32_t& runs = Slot(t.runs, name);
  runs = Add(runs, 1);
  Slot(t.start, name) = int32_t(Ticks17());
}

void StopTimer(const char* name, char* buffer) {
  CounterTables& t = Tables();
  // A name that was never started reads a start of 0, so the elapsed ticks count from tick 0.
  const uint32_t elapsed = TicksBetween(uint32_t(Slot(t.start, name)), Ticks17());
  int32_t& total = Slot(t.total, name);
  total = Add(total, elapsed);
  const std::string text = ElapsedTimeText(elapsed);
  // A non-null buffer must hold kTimerTextSize bytes.
  if (buffer != nullptr) std::snprintf(buffer, kTimerTextSize, "%s", text.c_str());
}

std::string StopTimer(const char* name) {
  char buffer[kTimerTextSize];
  StopTimer(name, buffer);
  return buffer;
}

int32_t TimerRuns(const char* name) { return Slot(Tables().runs, name); }
int32_t TimerTotal(const char* name) { return Slot(Tables().total, name); }

void ResetCounters() { Tables() = CounterTables{}; }

uint32_t Ticks17() { return GetTickCount() / 17u; }

std::string ElapsedTimeText(uint32_t ticks) {
  // Sixty ticks count as a second. For example, 130 ticks give 2 seconds and (10 * 17) = 170 ms,
  // printed as "00:00:02..170ms". Hours are not wrapped.
  const uint32_t seconds = ticks / 60;
  const uint32_t milliseconds = (ticks % 60) * 17;
  const uint32_t minutes = seconds / 60;
  const uint32_t hours = minutes / 60;
  char text[kTimerTextSize];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u..%02ums", hours, minutes % 60, seconds % 60, milliseconds);
  return text;
}

const char* LanguageName(int32_t code) {
  static const char* const kNames[] = {"English(US)", "French",         "English(Britain)",
                                       "German",      "Italian",        "Netherlands",
                                       "Flemish",     "Swedish",        "Spanish(Spain)",
                                       "Denmark",     "Portugal",       "FrCanada",
                                       "Norway",      "Hebrew(Israel)", "Japanese",
                                       "Australian",  "Arabic",         "Finnish",
                                       "FrSwiss",     "GrSwiss",        "Greek",
                                       "Iceland",     "Malta",          "Cyprus",
                                       "Turkish",     "YugoCroatian"};
  // Codes 0 to 25 name a language. Any other code is printed into this shared buffer, which the
  // next such call overwrites.
  static char text[16];
  if (code >= 0 && code < int32_t(std::size(kNames))) return kNames[code];
  std::snprintf(text, sizeof text, "%d", code);
  return text;
}

}  // namespace vorn
