// The clocks of the stand-in system: the millisecond tick count (GetTickCount) and the local
// calendar time that the C runtime's time functions give (time, localtime, asctime).
//
// Both come from one replaceable clock, so that tests and the command-line host can make logs and
// timers reproducible: install a ManualClock and set its tick and time.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/Windows.h"

// Milliseconds since the system started, wrapping around after about 49.7 days.
DWORD GetTickCount();

// The C runtime's calendar time, read from the current clock (platform::CurrentClock). Time
// values count seconds of local time since 1970-01-01 00:00:00.
using __time64_t = int64_t;
// The clock's local time as a time value; also written to *out when it is given.
__time64_t _time64(__time64_t* out);
// The local-time text of a time value, as the runtime writes it ("Mon Mar  2 10:00:00 2009" and
// a line break), in a buffer of the runtime's; none for a value it cannot convert.
const char* _ctime64(const __time64_t* time);

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  // The current local calendar time, as localtime() gives it.
  virtual std::tm LocalTime() = 0;
};

// The machine's clocks: a monotonic millisecond count and the local time of day.
class SystemClock : public Clock {
 public:
  uint32_t TickCount() override;
  std::tm LocalTime() override;
};

// A clock that only moves when told to.
class ManualClock : public Clock {
 public:
  // Starts at tick 0 and at Mon Sep 12 09:41:07 2011.
  ManualClock();
  uint32_t TickCount() override { return tick_; }
  std::tm LocalTime() override { return time_; }
  void SetTick(uint32_t tick) { tick_ = tick; }
  void AdvanceTick(uint32_t ms) { tick_ += ms; }
  // Sets the local time from its parts (month 1..12); the weekday is worked out.
  void SetTime(int year, int month, int day, int hour, int minute, int second);
  // Moves the local time on by whole seconds.
  void AdvanceSeconds(int seconds);

 private:
  uint32_t tick_ = 0;
  std::tm time_{};
};

// Installs a clock for the process and answers the one it replaces (null restores the system
// clock).
std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock);
Clock& CurrentClock();

// The local time as the C runtime's asctime writes it, without its line end
// ("Mon Sep 12 09:41:07 2011").
std::string AscTimeText(const std::tm& time);

// AscTimeText of the current clock's local time.
std::string LocalTimeText();

}  // namespace platform
