#include "platform/termination.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "base/status_numbers.h"

namespace tolvern {
namespace {

// The one piece of state a signal handler may touch: the signal received.
volatile std::sig_atomic_t g_pending_signal = 0;
// Set once by the program; a lock-free atomic is safe to read in a handler.
std::atomic<EmergencyRestore> g_emergency_restore{nullptr};
static_assert(std::atomic<EmergencyRestore>::is_always_lock_free);

void run_emergency_restore() {
  if (const EmergencyRestore restore = g_emergency_restore.load()) restore();
}

extern "C" void on_termination_signal(int signal) {
  if (g_pending_signal != 0) {
    // The run did not end on the first signal: the user means it.
    run_emergency_restore();
    ::_exit(exit_status::kSignalBase + signal);
  }
  g_pending_signal = signal;
}

extern "C" void on_crash_signal(int signal) {
  run_emergency_restore();
  // The handler was reset on entry, so the signal now does what it would
  // have done: end the program with a core dump.
  ::raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read, write or wait returns with EINTR and the
  // program sees the signal at once.
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void install_termination_handlers() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) install(signal, on_termination_signal, 0);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    install(signal, on_crash_signal, SA_RESETHAND | SA_NODEFER);
  }
  // A FIFO or socket whose reader has gone reports EPIPE rather than ending the run.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

void set_emergency_restore(EmergencyRestore restore) {
  g_emergency_restore.store(restore);
}

int pending_termination() noexcept {
  return g_pending_signal;
}

void throw_if_terminated() {
  if (const int signal = g_pending_signal; signal != 0) throw Interrupted{signal};
}

}  // namespace tolvern
