#include "platform/termination.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/fd_byte_source.h"
#include "platform/fd_port.h"
#include "platform/system_failure.h"
#include "platform/unique_fd.h"

namespace tolvern {
namespace {

// Signals change the process for good, so each case runs in a child process
// of its own and reports through its exit status.

void restore_marker() {
  static const char kText[] = "restored";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
}

// Sends one signal to the calling thread from another, a moment later.
void signal_soon(int signal) {
  const pthread_t target = ::pthread_self();
  std::thread([target, signal] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::pthread_kill(target, signal);
  }).detach();
}

[[noreturn]] void signal_is_recorded_and_thrown() {
  install_termination_handlers();
  if (pending_termination() != 0) ::_exit(10);
  ::raise(SIGTERM);
  if (pending_termination() != SIGTERM) ::_exit(11);
  try {
    throw_if_terminated();
  } catch (const Interrupted& interrupted) {
    ::_exit(interrupted.signal == SIGTERM ? 0 : 12);
  }
  ::_exit(13);
}

[[noreturn]] void two_signals(int second, EmergencyRestore restore) {
  install_termination_handlers();
  set_emergency_restore(restore_marker);
  set_emergency_restore(restore);
  ::raise(SIGINT);
  ::raise(second);
  ::_exit(0);
}

[[noreturn]] void write_to_a_pipe_without_reader() {
  install_termination_handlers();
  int ends[2];
  if (::pipe(ends) != 0) ::_exit(10);
  ::close(ends[0]);
  const bool epipe = ::write(ends[1], "x", 1) == -1 && errno == EPIPE;
  ::_exit(epipe ? 0 : 11);
}

[[noreturn]] void blocked_read() {
  install_termination_handlers();
  int ends[2];
  if (::pipe(ends) != 0) ::_exit(10);
  FdByteSource source{UniqueFd(ends[0]), "pipe"};
  signal_soon(SIGINT);
  char buffer[16];
  try {
    source.read(buffer);
  } catch (const Interrupted& interrupted) {
    ::_exit(interrupted.signal == SIGINT ? 0 : 11);
  }
  ::_exit(12);
}

[[noreturn]] void blocked_port_write() {
  install_termination_handlers();
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK) != 0) ::_exit(10);
  FdPortConfig config;
  config.name = "pipe";  // the default timeout of a minute
  FdPort port{UniqueFd(ends[1]), std::move(config)};
  signal_soon(SIGTERM);
  try {
    port.write(std::string(1 << 20, 'x'));
  } catch (const Interrupted& interrupted) {
    ::_exit(interrupted.signal == SIGTERM ? 0 : 11);
  } catch (const SystemFailure&) {
    ::_exit(12);
  }
  ::_exit(13);
}

class Termination : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Termination, ASignalIsRecordedAndThrownAtTheNextCheck) {
  EXPECT_EXIT(signal_is_recorded_and_thrown(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Termination, ASecondSignalRestoresTheTerminalAndExits) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(two_signals(signal, restore_marker), ::testing::ExitedWithCode(128 + signal),
                "restored");
  }
}

TEST_F(Termination, WithoutARestoreASecondSignalStillExits) {
  EXPECT_EXIT(two_signals(SIGHUP, nullptr), ::testing::ExitedWithCode(128 + SIGHUP), "^$");
}

TEST_F(Termination, APipeWithoutReaderGivesEpipeNotDeath) {
  EXPECT_EXIT(write_to_a_pipe_without_reader(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Termination, ABlockedReadEndsOnTheSignal) {
  EXPECT_EXIT(blocked_read(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Termination, ABlockedPortWriteEndsOnTheSignal) {
  EXPECT_EXIT(blocked_port_write(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tolvern
