#pragma once

#include "base/clock.h"

namespace tolvern {

// Lets a frequent call act at most once a period, reading the clock only now
// and then: it counts calls and reads the clock every `stride` calls, the
// stride doubling while calls come much faster than the period and falling
// back to 1 once a reading comes late, so a fast print loop costs a counter
// per line and a slow one still acts on time.
class RateGate {
 public:
  explicit RateGate(Clock::duration period) : period_(period) {}

  // The whole check, for the caller: cheap unless the clock is due a reading.
  bool due() { return should_read_clock() && due_at(Clock::now()); }

  // The two halves of due(), apart so the adaptation can be tried with made-up times.
  bool should_read_clock() { return ++calls_ >= stride_; }
  bool due_at(Clock::time_point now) {
    calls_ = 0;
    const Clock::duration since_reading = now - last_reading_;
    last_reading_ = now;
    if (since_reading < period_ / kReadingsPerPeriod) {
      if (stride_ < kMaxStride) stride_ *= 2;
    } else if (since_reading > period_) {
      stride_ = 1;  // calls have slowed down: read the clock at every one again
    }
    if (now - last_due_ < period_) return false;
    last_due_ = now;
    return true;
  }

  // The caller acted anyway (drew the screen unasked): the period starts again.
  void restart(Clock::time_point now) {
    last_due_ = now;
    last_reading_ = now;
    calls_ = 0;
  }

 private:
  static constexpr int kReadingsPerPeriod = 4;
  static constexpr int kMaxStride = 64;

  Clock::duration period_;
  Clock::time_point last_due_{};
  Clock::time_point last_reading_{};
  int calls_ = 0;
  int stride_ = 1;
};

}  // namespace tolvern
