#pragma once

namespace tolvern {

// Ctrl-C, SIGTERM and SIGHUP end the run at the next wait or line: the
// handler only records the signal, and the program unwinds normally so the
// terminal is restored and a print-queue job is cancelled.
struct Interrupted {
  int signal;
};

// Installs the handlers for SIGINT, SIGTERM and SIGHUP; a second signal of
// these while the first is being handled runs the emergency restore and exits.
void install_termination_handlers();

// Registers a function that puts the terminal back; it must be
// async-signal-safe, since a crash or a second signal calls it from the
// handler. Passing nullptr removes it.
using EmergencyRestore = void (*)();
void set_emergency_restore(EmergencyRestore restore);

// The signal received and not yet acted on, or 0.
int pending_termination() noexcept;

// Throws Interrupted when a termination signal is pending.
void throw_if_terminated();

}  // namespace tolvern
