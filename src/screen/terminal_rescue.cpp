/*
 * Holds what restores the terminal in one static record, filled in normal running and read when a
 * signal ends the program. Arming fills the record; rescue_terminal then needs only write and
 * tcsetattr, which a signal handler may call. CrashRescue installs a handler that rescues first
 * and then raises the same signal again, so the program still ends by it.
 */
#include "screen/terminal_rescue.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>

namespace tolvern {
namespace {

// The one record a signal handler reads. `armed` is set last and cleared
// first, so a handler never sees a half-written record.
struct RescueRecord {
  std::atomic<bool> armed{false};
  int fd = -1;
  bool has_modes = false;
  termios modes{};
  std::array<char, kRescueBytesMax> bytes{};
  std::size_t length = 0;
};

RescueRecord g_rescue;  // only a signal handler's data may live here
// An atomic built on a lock could hang the handler if the signal came while the lock was held.
static_assert(std::atomic<bool>::is_always_lock_free);

// Carries on after a short write or EINTR; any other error ends it quietly.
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

extern "C" void rescue_then_crash(int signal) {
  const int saved_errno = errno;
  rescue_terminal();
  errno = saved_errno;
  // The handler was reset on entry: the signal now does what it would have done.
  ::raise(signal);
}

}  // namespace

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
  // The record stays armed after a rescue, so a second call writes the same bytes again.
  if (!g_rescue.armed.load()) return;
  write_all(g_rescue.fd, g_rescue.bytes.data(), g_rescue.length);
  if (g_rescue.has_modes) ::tcsetattr(g_rescue.fd, TCSANOW, &g_rescue.modes);
}

std::string without_padding(std::string_view capability) {
  std::string result;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const std::size_t end = capability.find('>', i);
      if (end != std::string_view::npos) {
        // In "a$<5>b" this puts i at 4, the '>', and the loop's ++i goes on with 'b'.
        i = end;
        continue;
      }
    }
    result.push_back(capability[i]);
  }
  return result;
}

CrashRescue::CrashRescue() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0) continue;
    // With SA_SIGINFO set the handler is kept in sa_sigaction, so sa_handler alone would not tell.
    const bool by_default = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (!by_default) continue;
    struct sigaction action {};
    action.sa_handler = rescue_then_crash;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND brings back the default action before the handler runs, so a fault during the
    // rescue cannot loop; SA_NODEFER leaves the signal unblocked, so the raise acts at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

CrashRescue::~CrashRescue() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (!installed_[i]) continue;
    struct sigaction current {};
    ::sigaction(kSignals[i], nullptr, &current);
    // Put the default back only where our handler still stands.
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == rescue_then_crash) {
      struct sigaction fallback {};
      fallback.sa_handler = SIG_DFL;
      sigemptyset(&fallback.sa_mask);
      ::sigaction(kSignals[i], &fallback, nullptr);
    }
  }
}

}  // namespace tolvern
