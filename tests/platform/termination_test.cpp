/*
 * Checks how the program reacts to signals: recording the first, leaving on the second, rescuing
 * the terminal before a fatal one and handing over to handlers that were there earlier. Most cases
 * run a helper that never returns inside EXPECT_EXIT, which matches the child's exit status and
 * its standard error. In the helpers, handlers go in first, then the rescue is armed, then the
 * signal comes. The terminal rescue tests at the end run in the test process itself against a
 * pseudo terminal, so they disarm the rescue before they finish.
 */
#include "base/termination.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/fd_byte_source.h"
#include "platform/fd_port.h"
#include "platform/system_failure.h"
#include "platform/unique_fd.h"
#include "screen/pseudo_terminal.h"

namespace tolvern {
namespace {

// Signals change the process for good, so each case runs in a child process
// of its own and reports through its exit status.

// The terminal rescue, armed to say on standard error that it ran.
void arm_marker_rescue() {
  // Without saved modes the rescue only has its text to write, and standard error is what
  // EXPECT_EXIT matches.
  arm_terminal_rescue(STDERR_FILENO, std::nullopt, "restored;");
}

// Signal handlers call this, so it uses write, which is async-signal-safe, and not stdio.
void say(const char* text) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// Sends one signal to the calling thread from another, a moment later.
void signal_soon(int signal) {
  // Taken before the thread starts: inside the lambda pthread_self would name the new thread, and
  // the blocked call would not be interrupted.
  const pthread_t target = ::pthread_self();
  std::thread([target, signal] {
    // Gives the caller time to enter the call that is meant to block.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::pthread_kill(target, signal);
  }).detach();
}

[[noreturn]] void signal_is_recorded_and_thrown() {
  install_termination_handlers();
  if (pending_termination() != 0) ::_exit(10);
  ::raise(SIGTERM);
  // raise returns only after the handler has run, so the signal must be on record by now.
  if (pending_termination() != SIGTERM) ::_exit(11);
  try {
    throw_if_terminated();
  } catch (const Interrupted& interrupted) {
    ::_exit(interrupted.signal == SIGTERM ? 0 : 12);
  }
  ::_exit(13);
}

// The first signal is only recorded and the second ends the process, so status 0 means that the
// second had no effect. With SIGTERM, number 15, the expected status is 143.
[[noreturn]] void two_signals(int second, bool armed) {
  install_termination_handlers();
  arm_marker_rescue();
  if (!armed) disarm_terminal_rescue();
  ::raise(SIGINT);
  ::raise(second);
  ::_exit(0);
}

[[noreturn]] void write_to_a_pipe_without_reader() {
  install_termination_handlers();
  int ends[2];
  if (::pipe(ends) != 0) ::_exit(10);
  ::close(ends[0]);
  // With the default action, SIGPIPE would kill the child inside write, and the error could never
  // be seen.
  const bool epipe = ::write(ends[1], "x", 1) == -1 && errno == EPIPE;
  ::_exit(epipe ? 0 : 11);
}

[[noreturn]] void blocked_read() {
  install_termination_handlers();
  int ends[2];
  if (::pipe(ends) != 0) ::_exit(10);
  // The write end stays open in this process; if it were closed, the read would return at once
  // with end of file instead of blocking.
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
    // A mebibyte is more than a pipe holds by default, and the read end is open but never read, so
    // the write has to wait. Status 12 tells a failure of the port, such as its timeout, from the
    // signal.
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
  // This style runs the test binary afresh for each child rather than continuing from a bare fork,
  // which matters when threads are around.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Termination, ASignalIsRecordedAndThrownAtTheNextCheck) {
  EXPECT_EXIT(signal_is_recorded_and_thrown(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Termination, ASecondSignalRestoresTheTerminalAndExits) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(two_signals(signal, true), ::testing::ExitedWithCode(128 + signal), "restored");
  }
}

TEST_F(Termination, WithoutARestoreASecondSignalStillExits) {
  // The empty pattern demands that the disarmed rescue leaves no trace on standard error.
  EXPECT_EXIT(two_signals(SIGHUP, false), ::testing::ExitedWithCode(128 + SIGHUP), "^$");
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

// Every signal whose default action ends the program: the terminal is
// rescued, then the signal ends the program as it would have (killed by
// that signal, so a core-dumping one still dumps).
struct FatalSignal {
  int signal;
  const char* name;
};

// SIGINT, SIGTERM and SIGHUP are absent because a single one of them is only recorded. The list is
// built at run time since SIGRTMIN and SIGRTMAX need not be constants.
std::vector<FatalSignal> fatal_signals() {
  return {
      {SIGQUIT, "SIGQUIT"}, {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"},  {SIGALRM, "SIGALRM"},
      {SIGPWR, "SIGPWR"},   {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},  {SIGXCPU, "SIGXCPU"},
      {SIGXFSZ, "SIGXFSZ"}, {SIGIO, "SIGIO"},         {SIGSYS, "SIGSYS"},    {SIGTRAP, "SIGTRAP"},
      {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},    {SIGILL, "SIGILL"},
      {SIGABRT, "SIGABRT"}, {SIGRTMIN, "SIGRTMIN"},   {SIGRTMAX, "SIGRTMAX"}};
}

bool has_a_handler(int signal) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  // The flag tells which of the two handler members is in use; only without it can the plain one
  // be compared with the default and ignore values.
  return (current.sa_flags & SA_SIGINFO) != 0 ||
         (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
}

[[noreturn]] void raise_after_install(int signal) {
  // The test framework starts its child with SIGPROF ignored.
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  // This must come before the installation, because a signal found ignored there stays ignored. A
  // real handler is left alone, which crash_with_an_earlier_handler relies on.
  if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) {
    ::signal(signal, SIG_DFL);
  }
  install_termination_handlers();
  arm_marker_rescue();
  ::raise(signal);
  ::_exit(99);  // only reached when the signal did not end the program
}

class FatalSignals : public Termination, public ::testing::WithParamInterface<FatalSignal> {};

TEST_P(FatalSignals, RescueTheTerminalThenEndAsTheSignalWould) {
  const int signal = GetParam().signal;
  // A sanitizer handles some crash signals itself; that case is the next test's.
  if (has_a_handler(signal)) GTEST_SKIP() << GetParam().name << " has a handler already";
  // Death by the signal itself is required, not an exit status, and the anchored pattern lets the
  // rescue speak exactly once.
  EXPECT_EXIT(raise_after_install(signal), ::testing::KilledBySignal(signal), "^restored;$");
}

INSTANTIATE_TEST_SUITE_P(EveryOne, FatalSignals, ::testing::ValuesIn(fatal_signals()),
                         [](const ::testing::TestParamInfo<FatalSignal>& param) {
                           return std::string(param.param.name);
                         });

extern "C" void earlier_handler(int) {
  say("earlier;");
  ::_exit(42);
}

// The text shows whether the signal's details were passed along, not merely that the handler was
// called.
extern "C" void earlier_info_handler(int, siginfo_t* info, void*) {
  say(info != nullptr && info->si_signo == SIGSEGV ? "earlier with info;" : "no info;");
  ::_exit(43);
}

[[noreturn]] void crash_with_an_earlier_handler(int signal, bool with_info) {
  struct sigaction earlier {};
  sigemptyset(&earlier.sa_mask);
  if (with_info) {
    earlier.sa_sigaction = earlier_info_handler;
    earlier.sa_flags = SA_SIGINFO;
  } else {
    earlier.sa_handler = earlier_handler;
  }
  ::sigaction(signal, &earlier, nullptr);
  // The earlier handler has to be in place by now, so that the installation finds it.
  raise_after_install(signal);
}

// The signal comes from a faulting store here, not from raise. The volatile access keeps the
// compiler from dropping that store. Status 98 means there was no page, 99 that execution went on
// after the store.
[[noreturn]] void real_fault_with_an_earlier_handler() {
  struct sigaction earlier {};
  sigemptyset(&earlier.sa_mask);
  earlier.sa_sigaction = earlier_info_handler;
  earlier.sa_flags = SA_SIGINFO;
  ::sigaction(SIGSEGV, &earlier, nullptr);
  install_termination_handlers();
  arm_marker_rescue();
  // A page that may only be read: writing to it is a real fault, which
  // no sanitizer check stops first.
  void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) ::_exit(98);
  *static_cast<volatile int*>(page) = 1;
  ::_exit(99);
}

TEST_F(Termination, AHandlerInstalledBeforeStillRunsOnACrash) {
  // The order of the words proves that the terminal is rescued before the earlier handler runs,
  // which matters because that handler exits.
  EXPECT_EXIT(crash_with_an_earlier_handler(SIGABRT, false), ::testing::ExitedWithCode(42),
              "^restored;earlier;$");
  EXPECT_EXIT(crash_with_an_earlier_handler(SIGSEGV, true), ::testing::ExitedWithCode(43),
              "^restored;earlier with info;$");
  EXPECT_EXIT(crash_with_an_earlier_handler(SIGQUIT, false), ::testing::ExitedWithCode(42),
              "^restored;earlier;$");
}

TEST_F(Termination, AHandlerInstalledBeforeStillRunsOnARealFault) {
  EXPECT_EXIT(real_fault_with_an_earlier_handler(), ::testing::ExitedWithCode(43),
              "^restored;earlier with info;$");
}

// raise_after_install cannot serve here, since it turns an ignored signal back to its default.
[[noreturn]] void ignored_signal_stays_ignored() {
  ::signal(SIGUSR1, SIG_IGN);
  install_termination_handlers();
  arm_marker_rescue();
  ::raise(SIGUSR1);
  ::_exit(0);
}

TEST_F(Termination, ASignalIgnoredAtTheStartStaysIgnored) {
  EXPECT_EXIT(ignored_signal_stays_ignored(), ::testing::ExitedWithCode(0), "^$");
}

using testing::PseudoTerminal;

TEST(TerminalRescue, WritesTheBytesAndPutsBackTheModes) {
  PseudoTerminal terminal;
  const termios cooked = terminal.modes();
  arm_terminal_rescue(fileno(terminal.output()), cooked, "\033[?1049lBACK");
  // Raw mode changes the local, input and output flags, which gives the rescue something to undo
  // in each of the fields compared below.
  termios raw = cooked;
  cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(fileno(terminal.output()), TCSANOW, &raw), 0);

  rescue_terminal();
  EXPECT_TRUE(terminal.wait_for("\033[?1049lBACK"));
  EXPECT_EQ(terminal.modes().c_lflag, cooked.c_lflag);
  EXPECT_EQ(terminal.modes().c_iflag, cooked.c_iflag);
  EXPECT_EQ(terminal.modes().c_oflag, cooked.c_oflag);
  // The armed state outlives this test, while the terminal's descriptor does not.
  disarm_terminal_rescue();
}

TEST(TerminalRescue, DoesNothingOnceDisarmed) {
  PseudoTerminal terminal;
  arm_terminal_rescue(fileno(terminal.output()), std::nullopt, "FIRST");
  disarm_terminal_rescue();
  rescue_terminal();
  arm_terminal_rescue(fileno(terminal.output()), std::nullopt, "SECOND");
  // The second text serves as an end mark: once it has arrived, anything written by the first
  // rescue would already stand before it, so no waiting for silence is needed.
  rescue_terminal();
  disarm_terminal_rescue();
  ASSERT_TRUE(terminal.wait_for("SECOND"));
  EXPECT_EQ(terminal.written(), "SECOND");
}

}  // namespace
}  // namespace tolvern
