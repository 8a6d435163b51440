#include "base/termination.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "base/status_numbers.h"

namespace tolvern {
namespace {

// A signal handler can reach nothing but static data, so the little state
// signals need lives here, and only here: the signal received, the terminal
// to rescue, and the handlers replaced.

volatile std::sig_atomic_t g_pending_signal = 0;

// `armed` is set last and cleared first, so a handler never sees a
// half-written record.
struct RescueRecord {
  std::atomic<bool> armed{false};
  int fd = -1;
  bool has_modes = false;
  termios modes{};
  std::array<char, kRescueBytesMax> bytes{};
  std::size_t length = 0;
};
RescueRecord g_rescue;
static_assert(std::atomic<bool>::is_always_lock_free);

// What each signal did before its handler here was installed; written
// before the handler goes in, so a handler always finds it.
std::array<struct sigaction, NSIG> g_replaced{};
std::atomic<bool> g_installed{false};

// A crash from a stack overflow can only be handled on a stack of its own.
alignas(16) std::array<char, 64 * 1024> g_crash_stack{};

constexpr std::array kTerminationSignals = {SIGINT, SIGTERM, SIGHUP};

// The signals whose default action ends the process, apart from the three
// above (SIGKILL cannot be caught). The real-time signals end it too.
constexpr std::array kFatalSignals = {
    SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
    SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGXFSZ, SIGIO,  SIGPWR,  SIGSYS,  SIGSTKFLT,
};

void write_all(int fd, const char* data, std::size_t length) noexcept {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

bool is_function(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// Puts back what the signal did before and lets it do that: the earlier
// handler runs (and decides what happens next), or the default action
// ends the program.
void go_on_as_before(int signal, siginfo_t* info, void* context) {
  const struct sigaction& before = g_replaced[static_cast<std::size_t>(signal)];
  ::sigaction(signal, &before, nullptr);
  if (is_function(before)) {
    if ((before.sa_flags & SA_SIGINFO) != 0) {
      before.sa_sigaction(signal, info, context);
    } else {
      before.sa_handler(signal);
    }
    return;
  }
  // The default action: the handler runs with the signal unblocked
  // (SA_NODEFER), so this ends the program here, with a core dump where
  // the signal makes one.
  ::raise(signal);
}

extern "C" void on_termination_signal(int signal, siginfo_t*, void*) {
  if (g_pending_signal != 0) {
    // The run did not end on the first signal: the user means it.
    rescue_terminal();
    ::_exit(exit_status::kSignalBase + signal);
  }
  g_pending_signal = signal;
}

extern "C" void on_fatal_signal(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  rescue_terminal();
  errno = saved_errno;
  go_on_as_before(signal, info, context);
}

void use_crash_stack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
    return;  // someone (a sanitizer) has given this thread one already
  }
  stack_t stack{};
  stack.ss_sp = g_crash_stack.data();
  stack.ss_size = g_crash_stack.size();
  ::sigaltstack(&stack, nullptr);
}

void install(int signal, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction& before = g_replaced[static_cast<std::size_t>(signal)];
  if (::sigaction(signal, nullptr, &before) != 0) return;
  const bool ignored = (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN;
  if (ignored) return;
  struct sigaction action {};
  action.sa_sigaction = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read, write or wait returns with EINTR and the
  // program sees the signal at once.
  action.sa_flags = SA_SIGINFO | flags;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void install_termination_handlers() {
  if (g_installed.exchange(true)) return;
  use_crash_stack();
  for (const int signal : kTerminationSignals) install(signal, on_termination_signal, 0);
  for (const int signal : kFatalSignals) {
    install(signal, on_fatal_signal, SA_NODEFER | SA_ONSTACK);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    install(signal, on_fatal_signal, SA_NODEFER | SA_ONSTACK);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

int pending_termination() noexcept {
  return g_pending_signal;
}

void throw_if_terminated() {
  if (const int signal = g_pending_signal; signal != 0) throw Interrupted{signal};
}

void arm_terminal_rescue(int fd, const std::optional<termios>& modes, std::string_view bytes) {
  g_rescue.armed.store(false);
  g_rescue.fd = fd;
  g_rescue.has_modes = modes.has_value();
  if (modes) g_rescue.modes = *modes;
  g_rescue.length = std::min(bytes.size(), g_rescue.bytes.size());
  std::copy_n(bytes.begin(), g_rescue.length, g_rescue.bytes.begin());
  g_rescue.armed.store(true);
}

void disarm_terminal_rescue() noexcept {
  g_rescue.armed.store(false);
}

void rescue_terminal() noexcept {
  if (!g_rescue.armed.load()) return;
  write_all(g_rescue.fd, g_rescue.bytes.data(), g_rescue.length);
  if (g_rescue.has_modes) ::tcsetattr(g_rescue.fd, TCSANOW, &g_rescue.modes);
}

}  // namespace tolvern
