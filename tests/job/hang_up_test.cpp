// A terminal that goes away ends the run as a hang-up does, wherever the
// program is: status 129, and a print job that was started is cancelled
// rather than printed half.
#include <gtest/gtest.h>

#include <csignal>

#include "base/termination.h"
#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

// The console of a terminal that is gone: every key read finds its end.
class GoneTerminal : public FakeConsole {
 public:
  std::optional<int> poll_key() override { throw Interrupted{SIGHUP}; }
  int wait_key(const CellScreen& screen) override {
    FakeConsole::wait_key(screen);
    throw Interrupted{SIGHUP};
  }
};

using GoneTerminalHarness = BasicProgramHarness<GoneTerminal>;

TEST(HangUp, WhilePrintingTheJobIsCancelledAndTheStatusIs129) {
  GoneTerminalHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = "one\ntwo\nthree\n";
  h.console.keys = {0};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 128 + SIGHUP);
  EXPECT_EQ(h.ports.log->cancels, 1);
  EXPECT_EQ(h.printed().find("three"), std::string::npos);
}

TEST(HangUp, InTheMenuTheStatusIs129AndNoPortIsOpened) {
  GoneTerminalHarness h;
  h.mode.batch = false;
  h.console.keys = {0};
  EXPECT_EQ(h.run({}), 128 + SIGHUP);
  EXPECT_EQ(h.ports.log->opens, 0);
}

}  // namespace
}  // namespace tolvern::testing
