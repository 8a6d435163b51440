#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fd_port.h"
#include "platform/fd_writer.h"
#include "platform/port.h"
#include "platform/unique_fd.h"
#include "support/failure_of.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;
using testing::failure_of;

// A clock that stands still until the test moves it, and counts its reads.
struct TestClock {
  Clock::time_point now{};
  int reads = 0;
  std::function<Clock::time_point()> reader() {
    return [this] {
      ++reads;
      return now;
    };
  }
};

class Stalls : public ::testing::Test {
 protected:
  Stalls() {
    settings_.now = clock_.reader();
    settings_.before_block = [this] { ++blocked_; };
  }
  TestClock clock_;
  int blocked_ = 0;
  WaitSettings settings_;  // the default limit of a minute
};

TEST_F(Stalls, ADeviceTimeoutComesExactlyAMinuteAfterTheLastProgress) {
  StallWatch watch(settings_, "write", "LPT1");
  EXPECT_EQ(watch.wait_budget(), milliseconds(60'000));
  clock_.now += milliseconds(59'999);
  EXPECT_EQ(watch.wait_budget(), milliseconds(1));
  clock_.now += milliseconds(1);
  const auto failure = failure_of([&] { watch.wait_budget(); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 24);
  EXPECT_EQ(failure->detail, "LPT1: cannot write: no progress for 60000 ms");
  EXPECT_EQ(blocked_, 1) << "the screen is shown once, before the first wait";
}

TEST_F(Stalls, ProgressStartsTheMinuteAfresh) {
  StallWatch watch(settings_, "drain", "COM1", "nothing sent");
  watch.wait_budget();
  clock_.now += milliseconds(59'000);
  watch.progress();
  clock_.now += milliseconds(59'000);
  EXPECT_EQ(watch.wait_budget(), milliseconds(60'000)) << "a new stall starts now";
  EXPECT_EQ(blocked_, 2);
  clock_.now += milliseconds(59'999);
  EXPECT_EQ(watch.wait_budget(), milliseconds(1));
  clock_.now += milliseconds(1);
  const auto failure = failure_of([&] { watch.wait_budget(); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->detail, "COM1: cannot drain: nothing sent for 60000 ms");
}

TEST_F(Stalls, AGivenLimitIsKeptExactly) {
  settings_.progress_timeout = milliseconds(250);
  StallWatch watch(settings_, "open", "fifo", "no reader");
  watch.wait_budget();
  clock_.now += milliseconds(249);
  EXPECT_EQ(watch.wait_budget(), milliseconds(1));
  clock_.now += milliseconds(1);
  EXPECT_EQ(failure_of([&] { watch.wait_budget(); })->detail,
            "fifo: cannot open: no reader for 250 ms");
}

// A descriptor port whose pipe is full waits a minute of the waits' clock,
// not a moment more or less, before the write fails.
TEST(FdPortStall, AFullPipeFailsTheWriteWhenTheMinuteIsOver) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const UniqueFd read_end(ends[0]);
  UniqueFd write_end(ends[1]);
  const std::string block(4096, 'x');
  while (::write(write_end.get(), block.data(), block.size()) > 0) {
  }

  // The waits' clock jumps: the first look starts the stall, the second is a
  // millisecond short of the minute, every later one is at or past it.
  const std::vector<milliseconds> times{milliseconds(0), milliseconds(59'999),
                                        milliseconds(60'000)};
  int reads = 0;
  FdPortConfig config;
  config.name = "pipe";
  config.waits.now = [&] {
    const auto at = reads < static_cast<int>(times.size()) ? times[static_cast<std::size_t>(reads)]
                                                           : milliseconds(60'000) * reads;
    ++reads;
    return Clock::time_point{} + at;
  };
  FdPort port{std::move(write_end), config};
  port.write("x");
  const auto failure = failure_of([&] { port.flush(); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 24);
  EXPECT_EQ(failure->detail, "pipe: cannot write: no progress for 60000 ms");
  EXPECT_EQ(reads, 3) << "the write failed at the wrong look at the clock";
}

// A pipe whose reader takes nothing for now: the write end is full.
struct FullPipe {
  FullPipe() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK) != 0) return;
    read_end = UniqueFd(ends[0]);
    write_end = UniqueFd(ends[1]);
    const std::string block(4096, 'x');
    while (::write(write_end.get(), block.data(), block.size()) > 0) filled += block.size();
  }
  // Reads up to `size` bytes, as a printer taking them.
  std::string take(std::size_t size) {
    std::string got(size, '\0');
    const ssize_t n = ::read(read_end.get(), got.data(), size);
    got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return got;
  }
  UniqueFd read_end;
  UniqueFd write_end;
  std::size_t filled = 0;
};

TEST(FdPortWait, ACancelledWaitDropsTheRestAndThePortGoesOn) {
  FullPipe pipe;
  ASSERT_TRUE(pipe.write_end);
  int looks = 0;
  FdPortConfig config;
  config.name = "pipe";
  config.waits.cancel_requested = [&] { return ++looks == 3; };
  FdPort port{std::move(pipe.write_end), config};
  // Larger than the gatherer, so it goes straight to the wait.
  EXPECT_THROW(port.write(std::string(100'000, 'a')), WaitCancelled);
  EXPECT_EQ(looks, 3) << "the wait asked at every look and ended at the first yes";
  // The printer comes back: it gets what it had, then only what came after.
  std::string received;
  for (std::string got; !(got = pipe.take(65536)).empty();) received += got;
  EXPECT_EQ(received, std::string(pipe.filled, 'x'));
  port.write("\f\r\n");
  port.finish();
  EXPECT_EQ(pipe.take(100), "\f\r\n");
}

// A printer that takes a page of bytes every other look, 20 s apart on the
// waits' clock: far more than a minute passes in all, never a minute
// without a byte taken.
TEST(FdPortWait, APrinterThatTakesBytesSlowlyIsNoTimeout) {
  FullPipe pipe;
  ASSERT_TRUE(pipe.write_end);
  Clock::time_point now{};
  int looks = 0;
  std::size_t taken = 0;
  FdPortConfig config;
  config.name = "pipe";
  config.waits.now = [&] {
    now += std::chrono::seconds(20);
    if (++looks % 2 == 0) taken += pipe.take(4096).size();
    return now;
  };
  FdPort port{std::move(pipe.write_end), config};
  const std::string job(64 * 1024, 'j');
  port.write(job);
  EXPECT_EQ(failure_of([&] { port.flush(); }), std::nullopt);
  EXPECT_GT(now - Clock::time_point{}, std::chrono::minutes(5));
  EXPECT_GE(taken, job.size());
}

}  // namespace
}  // namespace tolvern
