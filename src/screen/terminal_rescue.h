#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

namespace tolvern {

// What puts the terminal back when the normal way out (the console's
// destructor) cannot run: a second Ctrl-C, a crash. It may only write bytes
// and set terminal modes, so everything is prepared when the terminal is
// taken over: the modes to return to and the byte string that leaves the
// program's screen (attributes off, cursor shown, alternate screen left).
//
// The prepared values live in one static record, since a signal handler can
// reach nothing else; arming replaces them, so one terminal is rescued at a time.
void arm_terminal_rescue(int fd, const std::optional<termios>& modes, std::string_view bytes);
void disarm_terminal_rescue() noexcept;

// Async-signal-safe: writes the bytes and sets the modes, if armed.
void rescue_terminal() noexcept;

// The longest byte string a rescue can hold; longer ones are cut.
inline constexpr std::size_t kRescueBytesMax = 256;

// A terminal capability string without its padding ("$<5>"), which only
// the library's output routine understands.
std::string without_padding(std::string_view capability);

// While it lives, the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) that nobody handles yet rescue the terminal and then end the
// program as they would have; signals with a handler of their own (one that
// already rescues, or a sanitizer's) are left alone.
class CrashRescue {
 public:
  CrashRescue();
  ~CrashRescue();
  CrashRescue(const CrashRescue&) = delete;
  CrashRescue& operator=(const CrashRescue&) = delete;

 private:
  static constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  std::array<bool, kSignals.size()> installed_{};
};

}  // namespace tolvern
