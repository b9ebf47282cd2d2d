// Counts and timers kept by name for the conversion of one document: a counter per stage name
// or progress label, and timers whose elapsed time goes into the conversion summary. The batch
// driver clears them all before each document (ResetCounters).
//
// Time is counted in ticks of 17 ms (the system's millisecond tick count divided by 17); sixty
// ticks count as one second in the elapsed-time text.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// counter[name] + 1; answers the new count.
int32_t IncrementCounter(const char* name);
// The count of a name without changing it (a new name reads as 0).
int32_t CounterValue(const char* name);

// Starts a timer: the first start after the tables were cleared resets its total and runs; later
// starts add a run to the same total.
void StartTimer(const char* name);

// Room a StopTimer text needs, terminator included.
inline constexpr size_t kTimerTextSize = 24;
// Stops a timer, adds the elapsed ticks to its total and writes the elapsed time as
// "hh:mm:ss..NNms" into the buffer (at least kTimerTextSize bytes).
void StopTimer(const char* name, char* buffer);
std::string StopTimer(const char* name);

// How often a timer was started and the ticks it accumulated since the tables were cleared.
int32_t TimerRuns(const char* name);
int32_t TimerTotal(const char* name);

// Empties every counter and timer table.
void ResetCounters();

// The current tick: the system's millisecond tick count divided by 17.
uint32_t Ticks17();

// The elapsed-time text of a number of ticks: "%02d:%02d:%02d..%02dms".
std::string ElapsedTimeText(uint32_t ticks);

// The name of a host language code ("English(US)" for 0 ... "YugoCroatian" for 25), any other
// code as decimal text. The text is kept until the next call.
const char* LanguageName(int32_t code);

}  // namespace vorn
