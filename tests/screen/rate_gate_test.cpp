#include "screen/rate_gate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tolvern {
namespace {

using namespace std::chrono_literals;

// Calls the gate as a loop would, at a fixed spacing of made-up time, and
// counts how often it read the clock and how often it let the call act.
struct Tally {
  int readings = 0;
  int dues = 0;
  std::chrono::nanoseconds longest_gap{0};  // between two acting calls
};

Tally drive(RateGate& gate, Clock::time_point& now, std::chrono::nanoseconds spacing, int calls) {
  Tally run;
  Clock::time_point last_due = now;
  for (int i = 0; i < calls; ++i) {
    now += spacing;
    if (!gate.should_read_clock()) continue;
    ++run.readings;
    if (gate.due_at(now)) {
      ++run.dues;
      run.longest_gap = std::max(run.longest_gap, now - last_due);
      last_due = now;
    }
  }
  return run;
}

TEST(RateGate, FastCallsActAboutOncePerPeriodAndReadTheClockRarely) {
  RateGate gate(16ms);
  Clock::time_point now{};
  gate.restart(now);
  // A million calls a microsecond apart: one second.
  const Tally run = drive(gate, now, 1us, 1'000'000);
  EXPECT_GE(run.dues, 55);
  EXPECT_LE(run.dues, 63);
  EXPECT_LT(run.readings, 1'000'000 / 32);
  EXPECT_LE(run.longest_gap, 17ms);
}

TEST(RateGate, SlowCallsReadTheClockEveryTime) {
  RateGate gate(16ms);
  Clock::time_point now{};
  gate.restart(now);
  const Tally run = drive(gate, now, 10ms, 100);
  EXPECT_EQ(run.readings, 100);
  EXPECT_EQ(run.dues, 50);  // every second call is 20 ms after the last that acted
}

TEST(RateGate, ActsSoonAfterCallsSlowDown) {
  RateGate gate(16ms);
  Clock::time_point now{};
  gate.restart(now);
  const Tally fast = drive(gate, now, 1us, 200'000);
  ASSERT_LT(fast.readings, 200'000 / 32);  // most calls pass without a reading
  // From one line per microsecond to one per 5 ms: the next reading comes
  // within the longest run of calls without one (64), and from then on every
  // call is looked at.
  const Tally slow = drive(gate, now, 5ms, 200);
  EXPECT_GE(slow.readings, 200 - 64);
  EXPECT_EQ(drive(gate, now, 5ms, 50).readings, 50);
}

TEST(RateGate, RestartPutsOffTheNextAction) {
  RateGate gate(16ms);
  Clock::time_point now{};
  gate.restart(now);
  now += 10ms;
  gate.restart(now);  // drawn unasked
  now += 10ms;
  EXPECT_TRUE(gate.should_read_clock());
  EXPECT_FALSE(gate.due_at(now));
  now += 7ms;
  EXPECT_TRUE(gate.should_read_clock());
  EXPECT_TRUE(gate.due_at(now));
}

}  // namespace
}  // namespace tolvern
