// Esc while the printer takes nothing: what the port's waits ask the run,
// and whole jobs with a printer that stops taking bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "run/port_wait_stop.h"
#include "support/fake_console.h"
#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

using std::chrono::milliseconds;

class WaitStop : public ::testing::Test {
 protected:
  PortWaitStop::Now clock() {
    return [this] { return now_; };
  }
  FakeConsole console_;
  Clock::time_point now_{};
};

TEST_F(WaitStop, EscStopsTheWaitAndOtherKeysAreDropped) {
  PortWaitStop stop(console_, true, clock());
  EXPECT_FALSE(stop.requested());
  console_.keys_while_stuck = {'a', key::kEnter};
  EXPECT_FALSE(stop.requested());
  EXPECT_TRUE(console_.keys_while_stuck.empty()) << "keys typed while stuck are not kept";
  console_.keys_while_stuck = {'a', key::kEsc, 'b'};
  EXPECT_TRUE(stop.requested());
  EXPECT_EQ(console_.keys_while_stuck.size(), 1u) << "the look ends at the Esc";
}

TEST_F(WaitStop, TheGrantedTimeEndsTheWaitExactly) {
  PortWaitStop stop(console_, true, clock());
  stop.grant(milliseconds(5'000));
  now_ += milliseconds(4'999);
  EXPECT_FALSE(stop.requested());
  now_ += milliseconds(1);
  EXPECT_TRUE(stop.requested());
}

TEST_F(WaitStop, ARunThatReadsNoKeysIsStoppedByTheTimeAlone) {
  PortWaitStop stop(console_, false, clock());
  console_.keys_while_stuck = {key::kEsc};
  EXPECT_FALSE(stop.requested());
  EXPECT_EQ(console_.keys_while_stuck.size(), 1u) << "no key is read";
  stop.grant(milliseconds(5'000));
  now_ += milliseconds(5'000);
  EXPECT_TRUE(stop.requested());
}

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// A terminal run of a long file on a printer that stops after the job start
// and 20 bytes of text (the first two lines and four bytes of the third).
struct StuckJob : ::testing::Test {
  StuckJob() {
    h.mode.batch = false;
    h.files.files["in.txt"] = numbered_lines(1000);
    h.ports.log->stuck_at = kDefaultJobStart.size() + 20;
  }
  const std::string taken = kDefaultJobStart + "line 0\r\nline 1\r\nline";
  ProgramHarness h;
};

// The line count is drawn only when the screen is shown: the screen shown
// before the port's first look at the printer has the line it is stuck on.
TEST_F(StuckJob, TheScreenShownWhileWaitingHasTheLineItIsStuckOn) {
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 1);  // a device timeout in the end
  ASSERT_TRUE(h.console.presents_at_first_look.has_value());
  const std::size_t shown = *h.console.presents_at_first_look;
  ASSERT_GT(shown, 0u);
  const std::string row = row_text(h.console.presented_screens[shown - 1], 4);
  EXPECT_NE(row.find("PRINTING LINE # 3 "), std::string::npos) << row;
}

TEST_F(StuckJob, EscEndsTheJobAndThePageSoFarIsEjected) {
  h.ports.log->comes_back_after_cancel = true;
  h.console.keys_while_stuck = {'x', key::kEsc};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  // The rest of the cut line and everything after it is dropped.
  EXPECT_EQ(h.printed(), taken + kEndOfJob);
  EXPECT_EQ(h.ports.log->stuck_looks, 1) << "one look reads every key typed";
  EXPECT_EQ(h.ports.log->finishes, 1);
  EXPECT_EQ(h.ports.log->cancels, 0);
  EXPECT_EQ(h.windows.open_count(), 0);
}

TEST_F(StuckJob, ASecondEscAbandonsTheFormFeed) {
  h.console.keys_while_stuck = {key::kEsc, key::kEsc};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  EXPECT_EQ(h.printed(), taken);
  EXPECT_EQ(h.ports.log->finishes, 0);
  EXPECT_EQ(h.ports.log->cancels, 1);
  EXPECT_EQ(h.windows.open_count(), 0);
}

TEST_F(StuckJob, BatchModeReadsNoKeyAndTimesOut) {
  h.mode.batch = true;
  h.console.keys_while_stuck = {key::kEsc};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.console.keys_while_stuck.size(), 1u);
  EXPECT_EQ(h.ports.log->stuck_looks, kStuckLooks);
  EXPECT_EQ(h.ports.log->cancels, 1);
}

TEST_F(StuckJob, EscWhileTheFormFeedWaitsEndsTheJobAsCancelled) {
  h.files.files["in.txt"] = "one\n";
  h.ports.log->stuck_at = kDefaultJobStart.size() + 5;
  h.console.keys_while_stuck = {key::kEsc};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "one\r\n");
  EXPECT_EQ(h.ports.log->finishes, 0);
  EXPECT_EQ(h.ports.log->cancels, 1);
  EXPECT_EQ(h.windows.open_count(), 0);
}

}  // namespace
}  // namespace tolvern::testing
