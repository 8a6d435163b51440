#pragma once

#include <time.h>

#include <chrono>

namespace tolvern {

using Clock = std::chrono::steady_clock;

// The steady clock read at a few milliseconds' resolution, for checks made
// for every printed line (how long bytes have been held): far cheaper than
// the exact clock and on the same time base.
inline Clock::time_point coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
      std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace tolvern
