#pragma once

#include <termios.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace tolvern {

// Every way a signal ends the program, in one place.
//
// Ctrl-C, SIGTERM and SIGHUP end the run at the next wait or line: the
// handler only records the signal, and the program unwinds normally so the
// terminal is restored and a print-queue job is cancelled. A second of these
// while the first is being handled rescues the terminal and exits 128 + n.
//
// Every other signal whose default action ends the process (SIGQUIT,
// SIGUSR1, SIGALRM ..., and the crash signals SIGSEGV, SIGABRT ...) rescues
// the terminal first and then goes on as it would have without this module:
// the handler that was there before runs (a sanitizer's, a debugger's), or,
// where there was none, the signal's default action ends the program with
// the signal's own status and its core dump.
//
// A signal ignored when the program starts (nohup, a background job) stays
// ignored. SIGPIPE is ignored: a FIFO or socket whose reader has gone
// reports EPIPE rather than ending the run.
struct Interrupted {
  int signal;
};

// Installs the handlers; a second call changes nothing.
void install_termination_handlers();

// The signal received and not yet acted on, or 0.
int pending_termination() noexcept;

// Throws Interrupted when a termination signal is pending.
void throw_if_terminated();

// What puts the terminal back when the normal way out (the console's
// destructor) cannot run. A handler may only write bytes and set terminal
// modes, so everything is prepared when the terminal is taken over: the
// modes to return to and the byte string that leaves the program's screen
// (attributes off, cursor shown, alternate screen left). Arming replaces
// what was armed before: one terminal is rescued at a time.
void arm_terminal_rescue(int fd, const std::optional<termios>& modes, std::string_view bytes);
void disarm_terminal_rescue() noexcept;

// Async-signal-safe: writes the bytes and sets the modes, if armed.
void rescue_terminal() noexcept;

// The longest byte string a rescue can hold; longer ones are cut.
inline constexpr std::size_t kRescueBytesMax = 256;

}  // namespace tolvern
