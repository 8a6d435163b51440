#pragma once

#include <ostream>
#include <string_view>

namespace tolvern {

// The frame every program of Tolvern (tolvern, tolvern-cups, tolvern-setup)
// runs in: how it starts, and how it ends, with the same lines for a bad
// command line and standard output handed over and closed with its error
// checked, so a write error there is never status 0.

// The whole of main(): keeps descriptors 0, 1 and 2 taken (any that is
// closed gets /dev/null, opened the other way round so that a read or a
// write there still fails as it would have; without this the first file the
// program opens would take its place), takes the user's locale, runs `run`
// and ends with close_standard_output, WHO saying the line. Returns the
// exit status.
int program_main(std::string_view who, int argc, char** argv, int (*run)(int argc, char** argv));

// "PROGRAM: MESSAGE" and "Try 'PROGRAM --help'." on `errors`; returns the
// usage status. The message may quote a word of the command line: its
// control bytes are shown as \xHH.
int usage_failure(std::ostream& errors, std::string_view program, std::string_view message);

// Writes `text` (the help, the version) on standard output at once. A
// failure is reported on `errors` as close_standard_output reports it, with
// the system's reason, and gives the run error status; else the success
// status.
int show_text(std::ostream& errors, std::string_view who, std::string_view text);

// The last step of a program that may have written to standard output
// (through std::cout, stdio or descriptor 1): flushes and closes it. When
// that or an earlier write failed, says so on `errors` ("WHO: standard
// output: cannot write: REASON", WHO the program's name, or the scheduler's
// ERROR level for the CUPS filter) and turns a `status` of 0 into the run
// error status. Returns the status to exit with. A standard output that was
// never open counts as a failure only when something was written to it.
int close_standard_output(std::ostream& errors, std::string_view who, int status);

}  // namespace tolvern
