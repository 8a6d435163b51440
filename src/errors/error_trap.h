#pragma once

#include <string>

#include "errors/run_error.h"
#include "run/run.h"

namespace tolvern {

// The text of the error window for an error number ("" for a device timeout).
// `name` is what a message about a file names: the port's name when the
// failing operation was on the port, else the file being read.
std::string error_message(int number, int location, const std::string& name);

// The standard-error line for a run error, word for word: what failed first,
// as the failing operation says it ("NAME: cannot WHAT: REASON"), the error
// number and location at its end; a failure without such words (a code's
// bad argument) the window's text, the number, its meaning and the location.
std::string error_report_line(const RunError& error, const std::string& name);

// Shows the error window over whatever is open, hands the standard-error line
// to the console, releases the streams (a print-queue job is cancelled) and
// gives the exit status. No window is closed and nothing more is printed.
int error_trap(Run& run, const RunError& error);

}  // namespace tolvern
